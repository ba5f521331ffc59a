// CReportModel: the growing report text that every part of the finder writes, without
// the window that shows it.
//
// The report is 8-bit text whose lines end with CR LF. Writes are classified: error and
// warning texts are counted and set apart by empty lines. The text is trimmed from the
// front to stay within what its control can hold, and every write that completes a line
// is flushed into the control, which then shows the end of the report. The model alone
// has no control (the command-line finder mirrors the text instead); the report window
// (report/ReportWindow.h) is a model whose control is its report edit control, and it
// answers the hooks below for it. The model knows no toolkit.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Receives every text written to the report as it is written (the command-line finder
// prints it).
class ReportMirror {
public:
    virtual ~ReportMirror() = default;
    virtual void Write(std::string_view text) = 0;
};

class CReportModel {
public:
    CReportModel() = default;
    CReportModel(const CReportModel&) = delete;
    CReportModel& operator=(const CReportModel&) = delete;
    virtual ~CReportModel() = default;

    void WriteReport(const char* pszText);
    void WriteReportF(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // The formatted write behind WriteReportF and ReportF.
    void WriteReportV(const char* pszFormat, va_list args) __attribute__((format(printf, 2, 0)));
    void WriteSeparator();
    void TrimReport(int nIncomingLength);
    void FlushReport();
    // Hold the control's drawing through a burst of writes and flushes, and draw it once
    // at the end; what is written and flushed is the same. Meanwhile a flush only notes
    // that the control is behind: the release brings it up to date once, before drawing.
    void HoldReportDrawing();
    void ReleaseReportDrawing();
    void ResetReport();

    // True when CR LF stands nFromEnd characters before the report's end (2: the last
    // two characters).
    bool EndsWithLineBreakAt(size_t nFromEnd) const;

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

protected:
    // The control that shows the report; without one (the model alone) each hook answers
    // "no control".
    // Its text limit, taken as a 32-bit signed number; false without a control.
    virtual bool ControlLimit(int32_t& /*nLimit*/) const { return false; }
    // Raises the control's limit to its largest, kept positive as a 32-bit signed number.
    virtual void RaiseControlLimit() {}
    // Whether the control takes the report now: there is one, and no thumb is held.
    virtual bool ControlTakesReport() const { return false; }
    // Shows the whole report in the control and scrolls it to the end.
    virtual void ShowInControl() {}
    // Holds the control's drawing; false without a control.
    virtual bool HoldControlDrawing() { return false; }
    // Lets it draw again and draws it now.
    virtual void ReleaseControlDrawing() {}
};
