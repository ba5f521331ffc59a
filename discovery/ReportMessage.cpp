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

void Tell(MessageKind kind, const char* pszText, std::string_view location = {}) {
    if (SearchSink* pSink = g_pSearchSink) {
        pSink->Message({kind, WithoutClosingLineEnd(pszText), location});
    }
}

}  // namespace

void ReportErrorLine(const ErrorPlace& place, const char* pszFormat, ...) {
    char szText[kReportFormatBufferSize];
    va_list args;
    va_start(args, pszFormat);
    FormatReportText(szText, pszFormat, args);
    va_end(args);
    ReportText(szText);
    // The location line stands only in a registered window's report.
    if (g_AppGlobals.pReportWindow != nullptr) {
        ReportErrorLocation(place.pszFunction, place.pszFile, place.nLine);
    }
    Tell(MessageKind::Error, szText,
         ErrorLocationText(place.pszFunction, place.pszFile, place.nLine));
}

void ReportWarningLine(const char* pszFormat, ...) {
    char szText[kReportFormatBufferSize];
    va_list args;
    va_start(args, pszFormat);
    FormatReportText(szText, pszFormat, args);
    va_end(args);
    ReportWrappedText(szText);
    Tell(MessageKind::Warning, szText);
}

void ReportNoteLine(const char* pszFormat, ...) {
    char szText[kReportFormatBufferSize];
    va_list args;
    va_start(args, pszFormat);
    FormatReportText(szText, pszFormat, args);
    va_end(args);
    ReportText(szText);
    Tell(MessageKind::Note, szText);
}
