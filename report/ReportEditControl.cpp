/*
 * Follows the edit control's scroll messages to catch the end of a thumb drag. Both handlers lead
 * to TrackScroll, which updates m_bThumbTracking, lets the control scroll through Default, and
 * only when the flag has just gone from set to cleared flushes the report window and notifies the
 * parent.
 */
#include "report/ReportEditControl.h"

#include "report/ReportWindow.h"

namespace {
const MessageMapEntry kEntries[] = {
    ON_MESSAGE_SCROLL(WM_HSCROLL, CReportEditControl, OnHScroll),
    ON_MESSAGE_SCROLL(WM_VSCROLL, CReportEditControl, OnVScroll),
};
const MessageMap kMap = {nullptr, kEntries};
}  // namespace

const MessageMap* CReportEditControl::GetMessageMap() const {
    return &kMap;
}

void CReportEditControl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    TrackScroll(WM_HSCROLL, nSBCode, nPos, pScrollBar);
}

void CReportEditControl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    TrackScroll(WM_VSCROLL, nSBCode, nPos, pScrollBar);
}

void CReportEditControl::TrackScroll(UINT message, UINT nSBCode, UINT nPos,
                                     CScrollBar* pScrollBar) {
    // Taken before the update: SB_ENDSCROLL also ends a click on an arrow, where no SB_THUMBTRACK
    // came before and nothing must follow.
    const bool bWasTracking = m_bThumbTracking;
    // SB_THUMBPOSITION, sent when the thumb is let go, leaves the flag set; the drag ends
    // with the SB_ENDSCROLL that follows it.
    if (nSBCode == SB_THUMBTRACK) {
        m_bThumbTracking = true;
    } else if (nSBCode == SB_ENDSCROLL) {
        m_bThumbTracking = false;
    }
    Default(message, MAKEWPARAM(static_cast<WORD>(nSBCode), static_cast<WORD>(nPos)),
            reinterpret_cast<LPARAM>(pScrollBar));

    if (!bWasTracking || m_bThumbTracking) {
        return;
    }
    HWND hParent = GetParent(m_hWnd);
    if (hParent == nullptr || !IsWindow(hParent)) {
        return;
    }
    // The parent is the report window that owns this control.
    if (auto* pReportWindow = dynamic_cast<CReportWindow*>(CWnd::FromHandlePermanent(hParent))) {
        pReportWindow->FlushReport();
    }
    // An id or code of zero turns the notification off. SendMessageA returns only after the parent
    // has handled it, so the header can live on the stack.
    if (m_nNotifyID != 0 && m_nNotifyCode != 0) {
        NMHDR header{m_hWnd, m_nNotifyID, m_nNotifyCode};
        SendMessageA(hParent, WM_NOTIFY, m_nNotifyID, reinterpret_cast<LPARAM>(&header));
    }
}
