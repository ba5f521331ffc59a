// A report window for tests: built like the main dialog's, with or without its report
// edit control, and registered in g_AppGlobals for the lifetime of the object.
#pragma once

#include <string>

#include "platform/WinMessages.h"
#include "report/AppGlobals.h"
#include "report/ReportWindow.h"

namespace test {

inline constexpr int kReportEditId = 1003;

inline constexpr DialogControl kReportControls[] = {
    {kReportEditId, ControlKind::Edit, "", 7, 110, 446, 178, ES_MULTILINE | ES_READONLY},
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

    HWND Edit() const { return GetDlgItem(m_hWnd, kReportEditId); }
    std::string EditText() const { return Edit() != nullptr ? Edit()->Text() : std::string(); }
    std::string Banner() const {
        return std::string(
            "This is morva-finder version 2.0.48 built on Dec 15 2026, 16:15:00\r\n");
    }
};

}  // namespace test
