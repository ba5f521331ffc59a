#include "report/Report.h"

#include <cstdarg>

#include "common/AppGlobals.h"
#include "common/LanguageTag.h"
#include "report/ReportModel.h"
#include "report/ReportText.h"

void ReportF(const char* pszFormat, ...) {
    CReportModel* pReportWindow = g_AppGlobals.pReportWindow;
    if (pReportWindow == nullptr) {
        return;
    }
    va_list args;
    va_start(args, pszFormat);
    pReportWindow->WriteReportV(pszFormat, args);
    va_end(args);
}

void ReportWrappedF(const char* pszFormat, ...) {
    if (g_AppGlobals.pReportWindow == nullptr) {
        return;
    }
    char szText[kReportFormatBufferSize];
    va_list args;
    va_start(args, pszFormat);
    const bool bFormatted = FormatReportText(szText, pszFormat, args);
    va_end(args);
    if (bFormatted) {
        ReportWrappedText(szText);
    }
}

void ReportText(const char* pszText) {
    if (CReportModel* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->WriteReport(pszText);
    }
}

void ReportWrappedText(const char* pszText) {
    if (CReportModel* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->WriteReport(WrapReportLines(pszText, pReportWindow->m_nWrapColumn).c_str());
    }
}

void ReportErrorLocation(const char* pszFunction, const char* pszFile, int nLine) {
    CReportModel* pReportWindow = g_AppGlobals.pReportWindow;
    if (pReportWindow == nullptr) {
        return;
    }
    pReportWindow->WriteReportF(" %s\r\n", ErrorLocationText(pszFunction, pszFile, nLine).c_str());
}

const char* ReportLanguageTag() {
    const CReportModel* pReportWindow = g_AppGlobals.pReportWindow;
    return pReportWindow != nullptr ? pReportWindow->m_pszLanguageTag : "en-US";
}

bool ReportInGerman() {
    return IsGermanLanguageTag(ReportLanguageTag());
}

void ReportSeparator() {
    if (CReportModel* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->WriteSeparator();
    }
}

void ReportFlush() {
    if (CReportModel* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->FlushReport();
    }
}

void ReportHoldDrawing() {
    if (CReportModel* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->HoldReportDrawing();
    }
}

void ReportReleaseDrawing() {
    if (CReportModel* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->ReleaseReportDrawing();
    }
}
