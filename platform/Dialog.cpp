/*
 * Builds a dialog window and its child controls from template data, then attaches the CDialogEx
 * object to it and runs OnInitDialog.
 */
#include "Dialog.h"

#include "EditWindow.h"

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

BOOL CDialogEx::CreateIndirect(const DialogTemplate& dialogTemplate) {
    // One object holds one window: Attach would refuse a second, leaving it built but without its
    // object.
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    auto* pDialog =
        platform::CreateTopLevelWindow<platform::NativeWindow>(0, dialogTemplate.dwStyle);
    SetWindowTextA(pDialog, dialogTemplate.pszCaption);
    for (const DialogControl& control : dialogTemplate.controls) {
        HWND hControl =
            control.kind == ControlKind::Edit
                ? pDialog->AddChild<platform::EditWindow>(control.nId, control.dwStyle)
                : pDialog->AddChild<platform::NativeWindow>(control.nId, control.dwStyle);
        SetWindowTextA(hControl, control.pszText);
    }
    // OnInitDialog needs m_hWnd to find the controls, which all exist by now.
    Attach(pDialog);
    OnInitDialog();
    return TRUE;
}

BOOL CDialogEx::OnInitDialog() {
    return TRUE;
}
