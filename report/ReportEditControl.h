// The report's edit control object: while the user drags a scroll-bar thumb it holds the
// report back from the control; when the drag ends it brings the control up to date and
// tells its parent.
#pragma once

#include "platform/ui/Wnd.h"

// The notification code the main dialog gives its report control for the end of a
// scroll-box drag. A code of the finder's own (WM_NOTIFY codes of the common controls
// are negative): the parent learns that the report caught up and takes no action on it.
inline constexpr UINT kReportDragEndedCode = 8;

class CReportEditControl : public CEdit {
public:
    bool m_bThumbTracking = false;  // set while a scroll-bar thumb is held
    UINT m_nNotifyID = 0;           // id sent with the end-of-drag notification
    UINT m_nNotifyCode = 0;         // code sent with the end-of-drag notification

    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    const MessageMap* GetMessageMap() const override;

private:
    void TrackScroll(UINT message, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
};
