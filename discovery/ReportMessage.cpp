#include "discovery/ReportMessage.h"

#include <cstdarg>
#include <string>
#include <string_view>

#include "common/AppGlobals.h"
#include "discovery/SearchSink.h"
#include "report/Report.h"
#include "report/ReportText.h"

namespace {

// The sink's text: the line without the line end it is written with.
std::string_view WithoutClosingLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

void Tell(MessageKind kind, const char* pszText, std::string_view location,
          const DeviceEntry* pDevice) {
    if (SearchSink* pSink = g_pSearchSink) {
        pSink->Message({kind, WithoutClosingLineEnd(pszText), location, pDevice});
    }
}

// Formats the message once: the report's line (with an error's location line after it)
// and the sink's event come from the same text.
__attribute__((format(printf, 4, 0))) void WriteMessage(MessageKind kind, const ErrorPlace* pPlace,
                                                        const DeviceEntry* pDevice,
                                                        const char* pszFormat, va_list args) {
    char szText[kReportFormatBufferSize];
    FormatReportText(szText, pszFormat, args);
    if (kind == MessageKind::Warning) {
        ReportWrappedText(szText);
    } else {
        ReportText(szText);
    }
    std::string location;
    if (pPlace != nullptr) {
        // The location line stands only in a registered window's report.
        if (g_AppGlobals.pReportWindow != nullptr) {
            ReportErrorLocation(pPlace->pszFunction, pPlace->pszFile, pPlace->nLine);
        }
        location = ErrorLocationText(pPlace->pszFunction, pPlace->pszFile, pPlace->nLine);
    }
    Tell(kind, szText, location, pDevice);
}

}  // namespace

void ReportErrorLine(const ErrorPlace& place, const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    WriteMessage(MessageKind::Error, &place, nullptr, pszFormat, args);
    va_end(args);
}

void ReportWarningLine(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    WriteMessage(MessageKind::Warning, nullptr, nullptr, pszFormat, args);
    va_end(args);
}

void ReportDeviceWarningLine(const DeviceEntry& device, const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    WriteMessage(MessageKind::Warning, nullptr, &device, pszFormat, args);
    va_end(args);
}

void ReportNoteLine(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    WriteMessage(MessageKind::Note, nullptr, nullptr, pszFormat, args);
    va_end(args);
}
