// CDialogEx, the dialog that is built from a template in the user's language and runs
// modally.
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

class CDialogEx : public CWnd {
public:
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Builds the dialog from its template in the user's language, runs it until
    // EndDialog and returns the value given there (-1 when there is no template).
    virtual intptr_t DoModal();
    // Builds the dialog window and its controls from a template, then initialises it.
    BOOL CreateIndirect(const DialogTemplate& dialogTemplate, HWND hOwner = nullptr);
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_bEnded = false;
    int m_nModalResult = -1;
};
