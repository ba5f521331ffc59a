// CReportWindow: a dialog that owns a growing report text and shows it in one of its
// edit controls.
//
// The report is 8-bit text whose lines end with CR LF. Writes are classified: error and
// warning texts are counted and set apart by empty lines. The text is trimmed from the
// front to stay within what the control can hold, and every write that completes a line
// is flushed into the control, which then shows the end of the report. Without a control
// the report lives in memory only.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ui/Dialog.h"
#include "report/ReportEditControl.h"

// Receives every text written to the report as it is written (the command-line finder
// prints it).
class ReportMirror {
public:
    virtual ~ReportMirror() = default;
    virtual void Write(std::string_view text) = 0;
};

// The main dialog's template: the finder's only report window is built on it, so its id
// lives here, with the class that needs it, and the resources take it from here.
inline constexpr UINT IDD_MORVALOGFINDER_DIALOG = 102;

class CReportWindow : public CDialogEx {
public:
    CReportWindow();
    ~CReportWindow() override;

    void WriteReport(const char* pszText);
    void WriteReportF(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // The formatted write behind WriteReportF and ReportF.
    void WriteReportV(const char* pszFormat, va_list args) __attribute__((format(printf, 2, 0)));
    void WriteSeparator();
    void TrimReport(int nIncomingLength);
    void FlushReport();
    // Hold the report control's drawing through a burst of writes and flushes, and draw
    // it once at the end; what is written and flushed is the same. Meanwhile a flush only
    // notes that the control is behind: the release brings it up to date once, before
    // drawing it.
    void HoldReportDrawing();
    void ReleaseReportDrawing();
    void ResetReport();

    // Ctrl+A (1) selects the whole report; "+" closes its paragraph and puts the caret
    // at its end. The application hands every typed character here.
    void HandleReportKey(UINT nChar);
    // WM_DESTROY: from here on writes change the report text only.
    void OnDestroy();
    const MessageMap* GetMessageMap() const override;

    CReportEditControl* m_pReportEdit;
    int m_nReportEditID = 0;
    const char* m_pszTitle = "(unknown)";
    const char* m_pszBuildDate = "";
    const char* m_pszBuildTime = "";
    const char* m_pszLanguageTag = "en-US";
    std::string m_strReport;
    bool m_bAutoFlush = true;
    int m_nErrors = 0;
    int m_nWarnings = 0;
    // Where ReportWrappedF breaks the program's own long lines; 0: it does not.
    int m_nWrapColumn = 0;
    ReportMirror* m_pMirror = nullptr;
    bool m_bDrawingHeld = false;
    bool m_bFlushHeld = false;  // a flush came while the drawing was held

private:
    // The report edit control's window, or none when there is no such control.
    HWND ReportEditWindow() const;
    bool EndsWithLineBreakAt(size_t nFromEnd) const;
};
