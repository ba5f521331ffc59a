// A report window for tests: built like the main dialog's, with or without its report
// edit control, and registered in g_AppGlobals for the lifetime of the object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/AppGlobals.h"
#include "platform/ui/WinMessages.h"
#include "report/ReportWindow.h"

namespace test {

inline constexpr int kReportEditId = 1003;

inline constexpr DialogControl kReportControls[] = {
    {kReportEditId, WindowKind::Edit, "", 7, 110, 446, 178,
     ES_MULTILINE | ES_READONLY | WS_VISIBLE | WS_TABSTOP},
};
inline constexpr DialogTemplate kReportTemplate = {102, 460, 300, 0, "test", kReportControls};
inline constexpr DialogTemplate kTemplateWithoutEdit = {102, 460, 300, 0, "test", {}};

enum class Control { Present, Absent };

class TestReportWindow : public CReportWindow {
public:
    explicit TestReportWindow(Control control = Control::Present,
                              const char* pszLanguageTag = "en-US") {
        m_nReportEditID = kReportEditId;
        m_pszTitle = "morva-finder version 2.0.48";
        m_pszBuildDate = "Dec 15 2026";
        m_pszBuildTime = "16:15:00";
        m_pszLanguageTag = pszLanguageTag;
        CreateIndirect(control == Control::Present ? kReportTemplate : kTemplateWithoutEdit);
    }
    ~TestReportWindow() override {
        if (g_AppGlobals.pReportWindow == this) {
            g_AppGlobals.pReportWindow = nullptr;
        }
    }

    // The derived dialog's part of the set-up, as the main dialog does it.
    BOOL OnInitDialog() override {
        CDialogEx::OnInitDialog();
        m_pReportEdit->SubclassDlgItem(m_nReportEditID, this);
        ResetReport();
        g_AppGlobals.pReportWindow = this;
        return TRUE;
    }

    // Counts the end-of-drag notifications that reach the window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
            m_notifications.push_back({static_cast<UINT>(wParam), pHeader->code});
        }
        return CReportWindow::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, UINT>> m_notifications;  // id and code

    HWND Edit() const { return ::GetDlgItem(m_hWnd, kReportEditId); }
    std::string EditText() const {
        std::string text(static_cast<size_t>(SendMessageA(Edit(), WM_GETTEXTLENGTH, 0, 0)), '\0');
        SendMessageA(Edit(), WM_GETTEXT, text.size() + 1, reinterpret_cast<LPARAM>(text.data()));
        return text;
    }
    // True when the control shows the end of its text: one more line down moves nothing.
    bool ShowsTheEnd() const {
        const LRESULT nFirst = SendMessageA(Edit(), EM_GETFIRSTVISIBLELINE, 0, 0);
        SendMessageA(Edit(), EM_LINESCROLL, 0, 1);
        return SendMessageA(Edit(), EM_GETFIRSTVISIBLELINE, 0, 0) == nFirst;
    }
    std::string Banner() const {
        return std::string(
            "This is morva-finder version 2.0.48 built on Dec 15 2026, 16:15:00\r\n");
    }
};

}  // namespace test
