// The search's messages, each written in one place: the report line as it stands (with,
// for an error, the location line after it) and the same message, typed, to the search's
// sink (discovery/SearchSink.h). So no message text is spelt twice, and the program that
// runs the search counts errors and warnings from the sink, not from the report's text.
#pragma once

struct DeviceEntry;

// Where an error was detected: the function and source file the location line names.
struct ErrorPlace {
    const char* pszFunction;
    const char* pszFile;
    int nLine;
};

// An error line ("ERROR: ..." or "ERROR in ...", ending with CR LF), written with
// ReportF; then, with a registered report window, its location line.
void ReportErrorLine(const ErrorPlace& place, const char* pszFormat, ...)
    __attribute__((format(printf, 2, 3)));
// A warning of the program's own ("WARNING: ...", ending with CR LF), written with
// ReportWrappedF.
void ReportWarningLine(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// The same for a warning about one device, which the sink hears with its record.
void ReportDeviceWarningLine(const DeviceEntry& device, const char* pszFormat, ...)
    __attribute__((format(printf, 2, 3)));
// A verbose line ("IPv4 broadcast onto ..."), written with ReportF.
void ReportNoteLine(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
