// The report's edit control object: it holds the report back from the control while the
// user drags a scroll-bar thumb.
#pragma once

#include "platform/Wnd.h"

class CReportEditControl : public CEdit {
public:
    bool m_bThumbTracking = false;  // set while a scroll-bar thumb is held
    UINT m_nNotifyID = 0;           // id sent with the end-of-drag notification
    UINT m_nNotifyCode = 0;         // code sent with the end-of-drag notification
};
