#include "report/ReportWindow.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <new>

#include "common/LanguageTag.h"
#include "platform/os/Interlocked.h"
#include "platform/ui/DrawingHold.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WindowText.h"
#include "report/ReportText.h"

namespace {

// Without a control the report is held to this many characters.
constexpr int kLimitWithoutControl = 32000;
// A control's own limit is used up to this many characters (0x40000).
constexpr int kLimitCap = 262144;
// ResetReport keeps the control's largest limit positive as a 32-bit signed number.
constexpr DWORD kLimitMask = 0x0FFFFFFF;
// FlushReport scrolls by this many lines to bring the last line into view.
constexpr int kScrollToEnd = 0x7FFFFFFF;

}  // namespace

CReportWindow::CReportWindow()
    : CDialogEx(IDD_MORVALOGFINDER_DIALOG), m_pReportEdit(new (std::nothrow) CReportEditControl) {}

namespace {
const MessageMapEntry kReportWindowEntries[] = {
    ON_MESSAGE_VOID(WM_DESTROY, CReportWindow, OnDestroy),
};
const MessageMap kReportWindowMap = {nullptr, kReportWindowEntries};
}  // namespace

const MessageMap* CReportWindow::GetMessageMap() const {
    return &kReportWindowMap;
}

void CReportWindow::OnDestroy() {
    m_bAutoFlush = true;
    m_nReportEditID = 0;
    Default(WM_DESTROY, 0, 0);
    // The control's window is destroyed with the control object, if it is still there.
    delete static_cast<CReportEditControl*>(
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&m_pReportEdit), nullptr));
}

void CReportWindow::HandleReportKey(UINT nChar) {
    CEditT<CWindow> edit(ReportEditWindow());
    switch (nChar) {
        case 1:  // Ctrl+A
            if (edit.m_hWnd != nullptr) {
                edit.SetSel(0, -1);
            }
            break;
        case '+':
            WriteSeparator();
            if (edit.m_hWnd != nullptr) {
                const auto nEnd = static_cast<int>(m_strReport.size());
                edit.SetSel(nEnd, nEnd);
            }
            break;
        default:
            break;
    }
}

CReportWindow::~CReportWindow() {
    m_bAutoFlush = true;
    m_nReportEditID = 0;
    // OnDestroy may have taken the control object already; whichever comes first
    // deletes it.
    delete static_cast<CReportEditControl*>(
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&m_pReportEdit), nullptr));
}

HWND CReportWindow::ReportEditWindow() const {
    return m_nReportEditID != 0 ? ::GetDlgItem(m_hWnd, m_nReportEditID) : nullptr;
}

bool CReportWindow::EndsWithLineBreakAt(size_t nFromEnd) const {
    // True when CR LF stands nFromEnd characters before the end (2: the last two).
    const size_t nLength = m_strReport.size();
    return nLength >= nFromEnd && m_strReport[nLength - nFromEnd] == '\r' &&
           m_strReport[nLength - nFromEnd + 1] == '\n';
}

void CReportWindow::WriteReport(const char* pszText) {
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

void CReportWindow::WriteReportF(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    WriteReportV(pszFormat, args);
    va_end(args);
}

void CReportWindow::WriteReportV(const char* pszFormat, va_list args) {
    char szText[kReportFormatBufferSize];
    if (FormatReportText(szText, pszFormat, args)) {
        WriteReport(szText);
    }
}

void CReportWindow::WriteSeparator() {
    if (!EndsWithLineBreakAt(2)) {
        WriteReport("\r\n");
    }
    if (!EndsWithLineBreakAt(4)) {
        WriteReport("\r\n");
    }
}

void CReportWindow::TrimReport(int nIncomingLength) {
    long long nLimit = kLimitWithoutControl;
    long long nCutStart = kLimitWithoutControl / 8;
    if (HWND hEdit = ReportEditWindow()) {
        nLimit = static_cast<int32_t>(CEditT<CWindow>(hEdit).GetLimitText());
        nLimit = std::min<long long>(nLimit, kLimitCap);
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

void CReportWindow::FlushReport() {
    HWND hEdit = ReportEditWindow();
    if (hEdit == nullptr) {
        return;
    }
    if (m_pReportEdit != nullptr && m_pReportEdit->m_bThumbTracking) {
        return;
    }
    // Each update of the control costs its text, selection and scroll bars again (under
    // Wine a repaint of the themed bars for each): held, the release does it once.
    if (m_bDrawingHeld) {
        m_bFlushHeld = true;
        return;
    }
    platform::SetWindowText1252(hEdit, m_strReport.c_str());
    CEditT<CWindow> edit(hEdit);
    edit.SetSel(-1, -1);
    edit.LineScroll(kScrollToEnd);
}

void CReportWindow::HoldReportDrawing() {
    if (HWND hEdit = ReportEditWindow(); hEdit != nullptr && !m_bDrawingHeld) {
        platform::HoldDrawing(hEdit);
        m_bDrawingHeld = true;
    }
}

// Called at every wait of the search, once per request of a target sweep: nothing to do
// unless the drawing is held.
void CReportWindow::ReleaseReportDrawing() {
    if (!m_bDrawingHeld) {
        return;
    }
    m_bDrawingHeld = false;
    if (m_bFlushHeld) {
        m_bFlushHeld = false;
        FlushReport();  // the dialog still draws nothing until the release below
    }
    if (HWND hEdit = ReportEditWindow()) {
        platform::ReleaseDrawing(hEdit);
    }
}

void CReportWindow::ResetReport() {
    m_strReport.clear();
    m_bAutoFlush = true;
    m_nErrors = 0;
    m_nWarnings = 0;
    if (HWND hEdit = ReportEditWindow()) {
        CEditT<CWindow> edit(hEdit);
        edit.SetLimitText(0);
        edit.SetLimitText(edit.GetLimitText() & kLimitMask);
    }
    if (IsGermanLanguageTag(m_pszLanguageTag)) {
        WriteReportF("Dies ist %s%s vom %s, %s\r\n", m_pszTitle, "", m_pszBuildDate,
                     m_pszBuildTime);
    } else {
        WriteReportF("This is %s%s built on %s, %s\r\n", m_pszTitle, "", m_pszBuildDate,
                     m_pszBuildTime);
    }
}
