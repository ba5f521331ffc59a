#include "report/Report.h"

#include <cstdarg>
#include <cstring>

#include "common/AppGlobals.h"
#include "common/LanguageTag.h"
#include "report/ReportText.h"
#include "report/ReportWindow.h"

void ReportF(const char* pszFormat, ...) {
    CReportWindow* pReportWindow = g_AppGlobals.pReportWindow;
    if (pReportWindow == nullptr) {
        return;
    }
    va_list args;
    va_start(args, pszFormat);
    pReportWindow->WriteReportV(pszFormat, args);
    va_end(args);
}

void ReportWrappedF(const char* pszFormat, ...) {
    CReportWindow* pReportWindow = g_AppGlobals.pReportWindow;
    if (pReportWindow == nullptr) {
        return;
    }
    char szText[kReportFormatBufferSize];
    va_list args;
    va_start(args, pszFormat);
    const bool bFormatted = FormatReportText(szText, pszFormat, args);
    va_end(args);
    if (bFormatted) {
        pReportWindow->WriteReport(WrapReportLines(szText, pReportWindow->m_nWrapColumn).c_str());
    }
}

void ReportErrorLocation(const char* pszFunction, const char* pszFile, int nLine) {
    CReportWindow* pReportWindow = g_AppGlobals.pReportWindow;
    if (pReportWindow == nullptr) {
        return;
    }
    // "CDeviceInfo::SearchDevices" is shown from its first colon on: "::SearchDevices".
    if (const char* pszColon = std::strchr(pszFunction, ':')) {
        pszFunction = pszColon;
    }
    // Only the file's name is shown, whichever separator its path uses.
    if (const char* pszBackslash = std::strrchr(pszFile, '\\')) {
        pszFile = pszBackslash + 1;
    }
    if (const char* pszSlash = std::strrchr(pszFile, '/')) {
        pszFile = pszSlash + 1;
    }
    pReportWindow->WriteReportF(" in %s() in \"%s\" line %d\r\n", pszFunction, pszFile, nLine);
}

const char* ReportLanguageTag() {
    const CReportWindow* pReportWindow = g_AppGlobals.pReportWindow;
    return pReportWindow != nullptr ? pReportWindow->m_pszLanguageTag : "en-US";
}

bool ReportInGerman() {
    return IsGermanLanguageTag(ReportLanguageTag());
}

void ReportSeparator() {
    if (CReportWindow* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->WriteSeparator();
    }
}

void ReportFlush() {
    if (CReportWindow* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->FlushReport();
    }
}

void ReportHoldDrawing() {
    if (CReportWindow* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->HoldReportDrawing();
    }
}

void ReportReleaseDrawing() {
    if (CReportWindow* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->ReleaseReportDrawing();
    }
}
