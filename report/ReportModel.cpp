#include "report/ReportModel.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/LanguageTag.h"
#include "report/ReportText.h"

namespace {

// Without a control the report is held to this many characters.
constexpr int kLimitWithoutControl = 32000;
// A control's own limit is used up to this many characters (0x40000).
constexpr int kLimitCap = 262144;

}  // namespace

bool CReportModel::EndsWithLineBreakAt(size_t nFromEnd) const {
    const size_t nLength = m_strReport.size();
    return nLength >= nFromEnd && m_strReport[nLength - nFromEnd] == '\r' &&
           m_strReport[nLength - nFromEnd + 1] == '\n';
}

void CReportModel::WriteReport(const char* pszText) {
    const ReportTextClass textClass = ClassifyReportText(pszText);
    if (textClass == ReportTextClass::Error) {
        ++m_nErrors;
    } else if (textClass == ReportTextClass::Warning) {
        ++m_nWarnings;
    }
    const bool bSetApart = textClass != ReportTextClass::Plain;
    if (bSetApart) {
        WriteSeparator();
    }

    // A lone CR at the start rewrites the report's last, unfinished line.
    if (pszText[0] == '\r' && pszText[1] != '\n') {
        const size_t nLastLF = m_strReport.rfind('\n');
        if (nLastLF != std::string::npos) {
            m_strReport.erase(nLastLF + 1);
        }
        ++pszText;
    }

    const size_t nLength = std::strlen(pszText);
    TrimReport(static_cast<int>(std::min<size_t>(nLength, INT_MAX)));
    m_strReport.append(pszText, nLength);
    if (m_pMirror != nullptr) {
        m_pMirror->Write(std::string_view(pszText, nLength));
    }

    if (bSetApart) {
        WriteSeparator();
    }
    if (m_bAutoFlush && std::strstr(pszText, "\r\n") != nullptr) {
        FlushReport();
    }
}

void CReportModel::WriteReportF(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    WriteReportV(pszFormat, args);
    va_end(args);
}

void CReportModel::WriteReportV(const char* pszFormat, va_list args) {
    char szText[kReportFormatBufferSize];
    if (FormatReportText(szText, pszFormat, args)) {
        WriteReport(szText);
    }
}

void CReportModel::WriteSeparator() {
    if (!EndsWithLineBreakAt(2)) {
        WriteReport("\r\n");
    }
    if (!EndsWithLineBreakAt(4)) {
        WriteReport("\r\n");
    }
}

void CReportModel::TrimReport(int nIncomingLength) {
    long long nLimit = kLimitWithoutControl;
    long long nCutStart = kLimitWithoutControl / 8;
    if (int32_t nControlLimit = 0; ControlLimit(nControlLimit)) {
        nLimit = std::min<long long>(nControlLimit, kLimitCap);
        nCutStart = nLimit / 8;
    }

    const long long nLength = static_cast<long long>(m_strReport.size());
    if (nLength + nIncomingLength <= nLimit) {
        return;
    }

    // Prefer to cut where a paragraph ends: at the LF that ends an empty line.
    const long long nSearchEnd = nCutStart + nCutStart / 2;
    long long i = std::max<long long>(nCutStart, 0);
    for (; i < nLength && i < nSearchEnd; ++i) {
        if (m_strReport[i] == '\n' && i >= 2 && m_strReport[i - 2] == '\n') {
            break;
        }
    }

    size_t nCut = m_strReport.size();
    if (nCutStart < nLength) {
        nCut = m_strReport.find('\n', static_cast<size_t>(i));
        if (nCut == std::string::npos) {
            nCut = m_strReport.size();
        }
    }
    // The LF at the cut position stays and begins the report.
    m_strReport.erase(0, nCut);
}

void CReportModel::FlushReport() {
    if (!ControlTakesReport()) {
        return;
    }
    // Each update of the control costs its text, selection and scroll bars again (under
    // Wine a repaint of the themed bars for each): held, the release does it once.
    if (m_bDrawingHeld) {
        m_bFlushHeld = true;
        return;
    }
    ShowInControl();
}

void CReportModel::HoldReportDrawing() {
    if (!m_bDrawingHeld && HoldControlDrawing()) {
        m_bDrawingHeld = true;
    }
}

// Called at every wait of the search, once per request of a target sweep: nothing to do
// unless the drawing is held.
void CReportModel::ReleaseReportDrawing() {
    if (!m_bDrawingHeld) {
        return;
    }
    m_bDrawingHeld = false;
    if (m_bFlushHeld) {
        m_bFlushHeld = false;
        FlushReport();  // the dialog still draws nothing until the release below
    }
    ReleaseControlDrawing();
}

void CReportModel::ResetReport() {
    m_strReport.clear();
    m_bAutoFlush = true;
    m_nErrors = 0;
    m_nWarnings = 0;
    RaiseControlLimit();
    if (IsGermanLanguageTag(m_pszLanguageTag)) {
        WriteReportF("Dies ist %s%s vom %s, %s\r\n", m_pszTitle, "", m_pszBuildDate,
                     m_pszBuildTime);
    } else {
        WriteReportF("This is %s%s built on %s, %s\r\n", m_pszTitle, "", m_pszBuildDate,
                     m_pszBuildTime);
    }
}
