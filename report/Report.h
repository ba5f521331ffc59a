// The report operations that every part of the finder writes through, and the rule
// that picks German or English report texts.
#pragma once

// Formats by printf rules, keeps at most 1023 characters and writes them to the
// registered report window; does nothing while no window is registered.
void ReportF(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// As ReportF, for the lines this program adds beyond the finder's own texts (warnings,
// hints, what an error means): a line longer than the registered window's wrap column is
// broken at word boundaries, its continuation lines indented (and not counted again as a
// warning), so that the window shows it whole. Without a wrap column (the command-line
// report) each message stays one line.
void ReportWrappedF(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// ReportF and ReportWrappedF of a text formatted already (a message that is also told
// elsewhere, formatted once): the text is written as it stands.
void ReportText(const char* pszText);
void ReportWrappedText(const char* pszText);

// Writes the source-location line that follows an error line, for example
// ` in ::SearchDevices() in "DeviceInfo.cpp" line 212`.
void ReportErrorLocation(const char* pszFunction, const char* pszFile, int nLine);

// The registered report window's language tag, or "en-US" when none is registered.
const char* ReportLanguageTag();
// Whether report texts are written in German: by the registered window's language tag.
bool ReportInGerman();

// WriteSeparator and FlushReport on the registered report window; nothing without one.
void ReportSeparator();
void ReportFlush();
// HoldReportDrawing and ReleaseReportDrawing on the registered report window.
void ReportHoldDrawing();
void ReportReleaseDrawing();
