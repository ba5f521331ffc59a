/*
 * Connects the report model to a dialog's edit control by answering the model's hooks. The hooks
 * look the control up afresh through ReportEditWindow, so setting m_nReportEditID to 0 detaches
 * them all at once. OnDestroy and the destructor both do that before deleting the control object.
 */
#include "report/ReportWindow.h"

#include <new>

#include "platform/os/Interlocked.h"
#include "platform/ui/DrawingHold.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WindowText.h"

namespace {

// ResetReport keeps the control's largest limit positive as a 32-bit signed number.
constexpr DWORD kLimitMask = 0x0FFFFFFF;
// FlushReport scrolls by this many lines to bring the last line into view.
constexpr int kScrollToEnd = 0x7FFFFFFF;

}  // namespace

// A failed allocation leaves m_pReportEdit null; ControlTakesReport allows for that.
CReportWindow::CReportWindow()
    : CDialogEx(IDD_MORVALOGFINDER_DIALOG), m_pReportEdit(new (std::nothrow) CReportEditControl) {}

namespace {
const MessageMapEntry kReportWindowEntries[] = {
    ON_MESSAGE_VOID(WM_DESTROY, CReportWindow, OnDestroy),
};
const MessageMap kReportWindowMap = {nullptr, kReportWindowEntries};
}  // namespace

const MessageMap* CReportWindow::GetMessageMap() const {
    return &kReportWindowMap;
}

void CReportWindow::OnDestroy() {
    m_bAutoFlush = true;
    // Cleared before the default handling, so a report write during it no longer finds the
    // control.
    m_nReportEditID = 0;
    Default(WM_DESTROY, 0, 0);
    // The control's window is destroyed with the control object, if it is still there.
    delete static_cast<CReportEditControl*>(
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&m_pReportEdit), nullptr));
}

void CReportWindow::HandleReportKey(UINT nChar) {
    CEditT<CWindow> edit(ReportEditWindow());
    switch (nChar) {
        case 1:  // Ctrl+A
            if (edit.m_hWnd != nullptr) {
                edit.SetSel(0, -1);
            }
            break;
        case '+':
            WriteSeparator();
            if (edit.m_hWnd != nullptr) {
                // Measured after WriteSeparator, which can lengthen the report; an earlier size
                // could put the caret before the new end.
                const auto nEnd = static_cast<int>(m_strReport.size());
                edit.SetSel(nEnd, nEnd);
            }
            break;
        default:
            break;
    }
}

CReportWindow::~CReportWindow() {
    m_bAutoFlush = true;
    // The exchange below leaves null behind, so a second pass deletes a null pointer, which does
    // nothing.
    m_nReportEditID = 0;
    // OnDestroy may have taken the control object already; whichever comes first
    // deletes it.
    delete static_cast<CReportEditControl*>(
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&m_pReportEdit), nullptr));
}

HWND CReportWindow::ReportEditWindow() const {
    return m_nReportEditID != 0 ? ::GetDlgItem(m_hWnd, m_nReportEditID) : nullptr;
}

bool CReportWindow::ControlLimit(int32_t& nLimit) const {
    HWND hEdit = ReportEditWindow();
    if (hEdit == nullptr) {
        return false;
    }
    nLimit = static_cast<int32_t>(CEditT<CWindow>(hEdit).GetLimitText());
    return true;
}

void CReportWindow::RaiseControlLimit() {
    if (HWND hEdit = ReportEditWindow()) {
        CEditT<CWindow> edit(hEdit);
        edit.SetLimitText(0);
        // Unmasked, a limit of 0xFFFFFFFF would come out of ControlLimit as -1; masked it is
        // 268435455.
        edit.SetLimitText(edit.GetLimitText() & kLimitMask);
    }
}

// Without a control object no thumb state is known, so the window alone decides.
bool CReportWindow::ControlTakesReport() const {
    return ReportEditWindow() != nullptr &&
           (m_pReportEdit == nullptr || !m_pReportEdit->m_bThumbTracking);
}

// Replaces the control's whole text rather than appending. It needs an existing control, which
// ControlTakesReport tells.
void CReportWindow::ShowInControl() {
    HWND hEdit = ReportEditWindow();
    platform::SetWindowText1252(hEdit, m_strReport.c_str());
    CEditT<CWindow> edit(hEdit);
    // A start of -1 drops the selection; the scroll then stops at the last line, however large the
    // count.
    edit.SetSel(-1, -1);
    edit.LineScroll(kScrollToEnd);
}

bool CReportWindow::HoldControlDrawing() {
    HWND hEdit = ReportEditWindow();
    if (hEdit != nullptr) {
        platform::HoldDrawing(hEdit);
    }
    return hEdit != nullptr;
}

void CReportWindow::ReleaseControlDrawing() {
    if (HWND hEdit = ReportEditWindow()) {
        platform::ReleaseDrawing(hEdit);
    }
}
