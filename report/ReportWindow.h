// CReportWindow: a dialog that shows its report (report/ReportModel.h) in one of its edit
// controls.
//
// The window is the report model whose control is its report edit control: it answers
// the model's hooks for that control, watches the control's scroll bars (a thumb held
// holds the report back), and takes the report's two keys. Without the control (id 0, or
// no such dialog item) the report lives in memory only.
#pragma once

#include "platform/ui/Dialog.h"
#include "report/ReportEditControl.h"
#include "report/ReportModel.h"

// The main dialog's template: the finder's only report window is built on it, so its id
// lives here, with the class that needs it, and the resources take it from here.
inline constexpr UINT IDD_MORVALOGFINDER_DIALOG = 102;

class CReportWindow : public CDialogEx, public CReportModel {
public:
    CReportWindow();
    ~CReportWindow() override;

    // Ctrl+A (1) selects the whole report; "+" closes its paragraph and puts the caret
    // at its end. The application hands every typed character here.
    void HandleReportKey(UINT nChar);
    // WM_DESTROY: from here on writes change the report text only.
    void OnDestroy();
    const MessageMap* GetMessageMap() const override;

    CReportEditControl* m_pReportEdit;
    int m_nReportEditID = 0;

protected:
    bool ControlLimit(int32_t& nLimit) const override;
    void RaiseControlLimit() override;
    bool ControlTakesReport() const override;
    void ShowInControl() override;
    bool HoldControlDrawing() override;
    void ReleaseControlDrawing() override;

private:
    // The report edit control's window, or none when there is no such control.
    HWND ReportEditWindow() const;
};
