// The report window on a real FLTK display: thumb drags of the report's scroll bar, and
// the report's keys from another window of the program.
#include <gtest/gtest.h>

#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Text_Display.H>

#include <string>

#include "UiTestSupport.h"
#include "platform/UiBackend.h"
#include "platform/fltk/FltkBackend.h"
#include "support/TestReportWindow.h"

namespace {

using test::PumpUntil;
using test::TestReportWindow;
using test::XDoTool;

Fl_Text_Display* ReportDisplay(const TestReportWindow& report) {
    // The cast is unchecked: it relies on the edit control being backed by an Fl_Text_Display.
    return static_cast<Fl_Text_Display*>(platform::FltkWidgetOf(report.Edit()));
}

std::string Shown(const TestReportWindow& report) {
    // text() returns an allocated copy that the caller must free, so it is copied into a
    // std::string first.
    char* pszText = ReportDisplay(report)->buffer()->text();
    std::string text(pszText);
    std::free(pszText);
    return text;
}

Fl_Scrollbar* VerticalScrollBar(Fl_Text_Display* pDisplay) {
    for (int i = 0; i < pDisplay->children(); ++i) {
        auto* pBar = dynamic_cast<Fl_Scrollbar*>(pDisplay->child(i));
        if (pBar != nullptr && pBar->type() == FL_VERTICAL) {
            return pBar;
        }
    }
    return nullptr;
}

class ReportWindowUi : public testing::Test {
protected:
    void SetUp() override {
        // The id and code that the edit control puts into its end-of-drag notification; the drag
        // test expects the same pair.
        m_report.m_pReportEdit->m_nNotifyID = 1003;
        m_report.m_pReportEdit->m_nNotifyCode = 8;
        platform::CurrentUiBackend()->ShowView(m_report.m_hWnd);
        m_pWindow = ReportDisplay(m_report)->window();
        // xdotool acts on the real screen, so the window must be up first. A failure here keeps
        // the test body from running.
        ASSERT_TRUE(PumpUntil([&] { return m_pWindow->shown() && m_pWindow->visible(); }));
    }

    TestReportWindow m_report;
    Fl_Window* m_pWindow = nullptr;
};

TEST_F(ReportWindowUi, ThumbDragHoldsTheReportBackUntilItIsLetGo) {
    // The edit control is 178 dialog units high, about 289 pixels at 96 dpi, so 200 lines overflow
    // it and bring up the scroll bar.
    for (int i = 0; i < 200; ++i) {
        m_report.WriteReport("a line of the report\r\n");
    }
    Fl_Scrollbar* pBar = VerticalScrollBar(ReportDisplay(m_report));
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pBar->visible(); }));
    // Scrolled to the end, the thumb sits at the bottom of the track, above the arrow.
    const int x = m_pWindow->x() + pBar->x() + pBar->w() / 2;
    // Widget positions count from the window and window positions from the screen, so the sums are
    // screen coordinates. The arrow is taken to be as tall as the bar is wide: in a bar 16 wide
    // and 289 high, y lies 289 - 16 - 3 = 270 below the top.
    const int y = m_pWindow->y() + pBar->y() + pBar->h() - pBar->w() - 3;
    const std::string before = Shown(m_report);

    ASSERT_TRUE(
        XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1"));
    // The press arrives through the X server with a delay; text written before the flag is set
    // would not be held back.
    ASSERT_TRUE(PumpUntil([&] { return m_report.m_pReportEdit->m_bThumbTracking; }));
    m_report.WriteReport("written during the drag\r\n");
    ASSERT_TRUE(XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y - 40)));
    // No change is expected, so there is no condition to wait for, only time for the events to
    // arrive.
    Fl::wait(0.1);
    EXPECT_EQ(Shown(m_report), before);

    ASSERT_TRUE(XDoTool("mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] { return !m_report.m_pReportEdit->m_bThumbTracking; }));
    const std::string after = Shown(m_report);
    // The 24 characters are the line with a single "\n", as the display's buffer holds it.
    EXPECT_EQ(after.substr(after.size() - 24), "written during the drag\n");
    EXPECT_EQ(m_report.m_notifications, (std::vector<std::pair<UINT, UINT>>{{1003, 8}}));
}

constexpr DialogControl kOtherControls[] = {
    {1, ControlKind::Button, "OK", 10, 10, 50, 14, WS_VISIBLE | WS_TABSTOP},
};
constexpr DialogTemplate kOtherTemplate = {200, 120, 60, 0, "other window", kOtherControls};

// Hands typed characters to the report, as the finder's application object does.
class ReportKeysApp : public CWinApp {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_CHAR && m_pMainWnd != nullptr) {
            // The cast relies on m_pMainWnd being a report window. The message then still takes
            // its normal way through CWinApp.
            static_cast<CReportWindow*>(m_pMainWnd)
                ->HandleReportKey(static_cast<UINT>(pMsg->wParam));
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

// Runs another modal dialog and types the keys into it; Escape ends it.
void TypeIntoOtherWindow(const std::string& keys) {
    // Fl::add_timeout() takes a plain function pointer, so the lambda cannot capture and the keys
    // need static storage. The timer is set before DoModal(), which returns only when the dialog
    // ends; the callback runs inside its loop.
    static std::string s_keys;
    s_keys = keys;
    Fl::add_timeout(0.1, [](void*) {
        XDoTool("search --sync --name '^other window$' windowfocus --sync key --delay 30 " +
                s_keys + " Escape");
    });
    CDialogEx other(200);
    EXPECT_EQ(other.DoModal(), IDCANCEL);
}

TEST_F(ReportWindowUi, CtrlAAndPlusWorkFromAnotherWindow) {
    // Must come before TypeIntoOtherWindow(), whose dialog is made from template number 200.
    platform::RegisterDialogTemplate(200, &kOtherTemplate, &kOtherTemplate);
    ReportKeysApp app;
    app.m_pMainWnd = &m_report;
    m_report.WriteReport("open line");
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    auto selection = [&] {
        SendMessageA(m_report.Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                     reinterpret_cast<LPARAM>(&dwEnd));
        return std::make_pair(dwStart, dwEnd);
    };

    TypeIntoOtherWindow("ctrl+a");
    const auto nShown = static_cast<DWORD>(m_report.EditText().size());
    EXPECT_EQ(selection(), std::make_pair(0u, nShown));
    EXPECT_TRUE(ReportDisplay(m_report)->buffer()->selected());

    TypeIntoOtherWindow("plus");
    // The plus key ends the open line and adds an empty one.
    EXPECT_EQ(m_report.m_strReport, m_report.Banner() + "open line\r\n\r\n");
    // Selection positions count "\r\n" as two characters, so the report's size is the end of the
    // text; equal start and end mean that nothing is selected any more.
    const auto nEnd = static_cast<DWORD>(m_report.m_strReport.size());
    EXPECT_EQ(selection(), std::make_pair(nEnd, nEnd));
}

// The screen's resolution sets the dialog units: 1.5 x 1.625 pixels at 96 dpi, twice that
// at 192 dpi (the test command runs this once on a 192-dpi display, MORVA_TEST_DPI=192).
TEST(DialogUnits, FollowTheScreenResolution) {
    const char* pszDpi = std::getenv("MORVA_TEST_DPI");
    // A value of 192 gives a scale of 2 and so 3.0 x 3.25 pixels a unit; unset, the scale is 1.
    const double dScale = (pszDpi != nullptr ? std::atof(pszDpi) : 96.0) / 96.0;
    EXPECT_NEAR(platform::DialogUnitX(), 1.5 * dScale, 0.01);
    EXPECT_NEAR(platform::DialogUnitY(), 1.625 * dScale, 0.01);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The window tests need the backend in place before they run. 77 is a customary exit code for
    // a skipped test, distinct from the 0 or 1 of RUN_ALL_TESTS().
    if (!platform::InstallFltkBackend()) {
        std::fprintf(stderr, "SKIP: no display for the window tests\n");
        return 77;
    }
    return RUN_ALL_TESTS();
}
