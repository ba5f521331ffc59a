// Typed calls on a control's window, in the spirit of WTL's control wrappers: each method
// sends one message and adds nothing of its own, on either system. CEditT and CListBoxT
// put the calls on a base that holds the handle: CWindow, which owns nothing and can be
// made from any handle, or CWnd (CEdit, in platform/ui/Wnd.h), the object attached to the window.
#pragma once

#include "platform/system/WinTypes.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WindowCalls.h"
#include "platform/ui/WindowText.h"

// A window's handle and nothing more: the window is neither attached nor destroyed.
class CWindow {
public:
    explicit CWindow(HWND hWnd = nullptr) : m_hWnd(hWnd) {}
    HWND m_hWnd;
};

template <class TBase>
class CEditT : public TBase {
public:
    using TBase::TBase;

    // Selects from nStart to nEnd; (0, -1) selects everything, (-1, -1) nothing.
    void SetSel(int nStart, int nEnd) {
        SendMessageA(this->m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStart), nEnd);
    }
    UINT GetLimitText() const {
        return static_cast<UINT>(SendMessageA(this->m_hWnd, EM_GETLIMITTEXT, 0, 0));
    }
    // 0 asks for the largest limit the control allows.
    void SetLimitText(UINT nMax) { SendMessageA(this->m_hWnd, EM_LIMITTEXT, nMax, 0); }
    void LineScroll(int nLines) { SendMessageA(this->m_hWnd, EM_LINESCROLL, 0, nLines); }
};

template <class TBase>
class CListBoxT : public TBase {
public:
    using TBase::TBase;

    int AddString(const char* pszItem) {
        return platform::AddListBoxLine1252(this->m_hWnd, pszItem);
    }
    int SetCurSel(int nIndex) {
        return static_cast<int>(
            SendMessageA(this->m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0));
    }
    // The selected line, or LB_ERR when none is.
    int GetCurSel() const {
        return static_cast<int>(SendMessageA(this->m_hWnd, LB_GETCURSEL, 0, 0));
    }
};

using CListBox = CListBoxT<CWindow>;
