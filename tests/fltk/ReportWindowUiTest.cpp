// The report window on a real FLTK display: thumb drags of the report's scroll bar, and
// the report's keys from another window of the program.
#include <gtest/gtest.h>

#include <FL/Fl_Browser_.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Text_Display.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UserInterface.h"
#include "platform/ui/linux/UiBackend.h"
#include "platform/ui/linux/fltk/EditView.h"
#include "platform/ui/linux/fltk/FltkBackend.h"
#include "support/TestReportWindow.h"

// The window through which FLTK owns the selections it offers.
extern Window fl_message_window;

namespace {

using test::PumpUntil;
using test::TestReportWindow;
using test::XDoTool;

Fl_Text_Display* ReportDisplay(const TestReportWindow& report) {
    return static_cast<Fl_Text_Display*>(platform::FltkWidgetOf(report.Edit()));
}

std::string Shown(const TestReportWindow& report) {
    char* pszText = ReportDisplay(report)->buffer()->text();
    std::string text(pszText);
    std::free(pszText);
    return text;
}

Fl_Scrollbar* ScrollBar(Fl_Text_Display* pDisplay, int nType) {
    for (int i = 0; i < pDisplay->children(); ++i) {
        auto* pBar = dynamic_cast<Fl_Scrollbar*>(pDisplay->child(i));
        if (pBar != nullptr && pBar->type() == nType) {
            return pBar;
        }
    }
    return nullptr;
}

Fl_Scrollbar* VerticalScrollBar(Fl_Text_Display* pDisplay) {
    return ScrollBar(pDisplay, FL_VERTICAL);
}

class ReportWindowUi : public testing::Test {
protected:
    void SetUp() override {
        m_report.m_pReportEdit->m_nNotifyID = 1003;
        m_report.m_pReportEdit->m_nNotifyCode = kReportDragEndedCode;
        platform::CurrentUiBackend()->ShowView(m_report.m_hWnd);
        m_pWindow = ReportDisplay(m_report)->window();
        ASSERT_TRUE(PumpUntil([&] { return m_pWindow->shown() && m_pWindow->visible(); }));
    }

    // Fills the report and gives the screen position of the vertical scroll bar's thumb:
    // scrolled to the end, it sits at the bottom of the track, above the arrow.
    std::pair<int, int> ThumbOfALongReport() {
        for (int i = 0; i < 200; ++i) {
            m_report.WriteReport("a line of the report\r\n");
        }
        Fl_Scrollbar* pBar = VerticalScrollBar(ReportDisplay(m_report));
        EXPECT_NE(pBar, nullptr);
        if (pBar == nullptr || !PumpUntil([&] { return pBar->visible(); })) {
            return {0, 0};
        }
        return {m_pWindow->x() + pBar->x() + pBar->w() / 2,
                m_pWindow->y() + pBar->y() + pBar->h() - pBar->w() - 3};
    }

    TestReportWindow m_report;
    Fl_Window* m_pWindow = nullptr;
};

TEST_F(ReportWindowUi, ThumbDragHoldsTheReportBackUntilItIsLetGo) {
    const auto [x, y] = ThumbOfALongReport();
    ASSERT_NE(x, 0);
    const std::string before = Shown(m_report);

    ASSERT_TRUE(
        XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1"));
    ASSERT_TRUE(XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y - 20)));
    ASSERT_TRUE(PumpUntil([&] { return m_report.m_pReportEdit->m_bThumbTracking; }));
    m_report.WriteReport("written during the drag\r\n");
    ASSERT_TRUE(XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y - 40)));
    test::Settle();
    EXPECT_EQ(Shown(m_report), before);

    ASSERT_TRUE(XDoTool("mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] { return !m_report.m_pReportEdit->m_bThumbTracking; }));
    const std::string after = Shown(m_report);
    EXPECT_EQ(after.substr(after.size() - 24), "written during the drag\n");
    EXPECT_EQ(m_report.m_notifications, (std::vector<std::pair<UINT, UINT>>{{1003, 8}}));
}

TEST_F(ReportWindowUi, APressOnTheThumbWithoutMovingItIsNoDrag) {
    const auto [x, y] = ThumbOfALongReport();
    ASSERT_NE(x, 0);

    ASSERT_TRUE(
        XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1"));
    test::Settle();
    EXPECT_FALSE(m_report.m_pReportEdit->m_bThumbTracking);
    m_report.WriteReport("written while the thumb is pressed\r\n");
    EXPECT_EQ(Shown(m_report).substr(Shown(m_report).size() - 35),
              "written while the thumb is pressed\n");
    ASSERT_TRUE(XDoTool("mouseup 1"));
    test::Settle();
    EXPECT_FALSE(m_report.m_pReportEdit->m_bThumbTracking);
    EXPECT_TRUE(m_report.m_notifications.empty());
}

// After a flush the last line stands at the bottom of the view, and the first visible
// line the control reports is the one drawn at the top, also after the user scrolls.
TEST_F(ReportWindowUi, TheViewFollowsTheEndAndTheControlKnowsWhatItShows) {
    for (int i = 0; i < 100; ++i) {
        m_report.WriteReport(("line " + std::to_string(i) + "\r\n").c_str());
    }
    test::Settle();
    Fl_Text_Display* pDisplay = ReportDisplay(m_report);
    const std::string shown = Shown(m_report);
    // The first visible line is drawn in the view; the line above it is not.
    const auto lineStart = [&](int nLine) {
        size_t nPos = 0;
        for (int i = 0; i < nLine; ++i) {
            nPos = shown.find('\n', nPos) + 1;
        }
        return static_cast<int>(nPos);
    };
    const auto drawn = [&](int nPos) {
        int x = 0, y = 0;
        return pDisplay->position_to_xy(nPos, &x, &y) != 0;
    };
    const auto firstVisible = [&] {
        return static_cast<int>(SendMessageA(m_report.Edit(), EM_GETFIRSTVISIBLELINE, 0, 0));
    };
    const int nLines = static_cast<int>(SendMessageA(m_report.Edit(), EM_GETLINECOUNT, 0, 0));
    const int nFirst = firstVisible();
    EXPECT_GT(nFirst, 50);
    EXPECT_TRUE(drawn(lineStart(nFirst)));
    EXPECT_FALSE(drawn(lineStart(nFirst - 1)));
    // The last line (the empty one after the last line end) is the bottom row: one more
    // row would not fit.
    EXPECT_TRUE(drawn(static_cast<int>(shown.size())));
    int x = 0, yFirst = 0, yLast = 0;
    pDisplay->position_to_xy(lineStart(nFirst), &x, &yFirst);
    pDisplay->position_to_xy(static_cast<int>(shown.size()), &x, &yLast);
    const int nRowHeight = (yLast - yFirst) / std::max(1, nLines - 1 - nFirst);
    EXPECT_GT(yLast + 2 * nRowHeight, pDisplay->y() + pDisplay->h() - pDisplay->scrollbar_width());

    // The mouse wheel scrolls the view; the control's first visible line goes along.
    ASSERT_TRUE(XDoTool("mousemove " + std::to_string(m_pWindow->x() + pDisplay->x() + 40) + " " +
                        std::to_string(m_pWindow->y() + pDisplay->y() + 40) + " click 4 click 4"));
    ASSERT_TRUE(PumpUntil([&] { return firstVisible() < nFirst; }));
    EXPECT_TRUE(drawn(lineStart(firstVisible())));
    EXPECT_FALSE(drawn(lineStart(firstVisible() - 1)));
}

// As Windows shows an edit control with both scroll bars in its style: the bars are there
// from the first line, disabled while there is nothing to scroll, and the text never
// moves to make room for them.
TEST_F(ReportWindowUi, BothScrollBarsStayDisabledUntilThereIsSomethingToScroll) {
    m_report.WriteReport("a short report\r\n");
    test::Settle();
    auto* pDisplay = static_cast<platform::EditView*>(ReportDisplay(m_report));
    Fl_Scrollbar* pVertical = ScrollBar(pDisplay, FL_VERTICAL);
    Fl_Scrollbar* pHorizontal = ScrollBar(pDisplay, FL_HORIZONTAL);
    ASSERT_NE(pVertical, nullptr);
    ASSERT_NE(pHorizontal, nullptr);
    EXPECT_TRUE(pVertical->visible());
    EXPECT_TRUE(pHorizontal->visible());
    EXPECT_FALSE(pVertical->active());
    EXPECT_FALSE(pHorizontal->active());
    const int nRows = pDisplay->FullyVisibleLines();
    int x = 0, yTop = 0;
    pDisplay->position_to_xy(0, &x, &yTop);

    // One line wider than the view: only the horizontal bar has something to scroll.
    m_report.WriteReport((std::string(400, 'w') + "\r\n").c_str());
    test::Settle();
    EXPECT_TRUE(pHorizontal->active());
    EXPECT_FALSE(pVertical->active());
    EXPECT_EQ(pDisplay->FullyVisibleLines(), nRows);
    int yTopNow = 0;
    pDisplay->position_to_xy(0, &x, &yTopNow);
    EXPECT_EQ(yTopNow, yTop);

    for (int i = 0; i < 100; ++i) {
        m_report.WriteReport("a line of the report\r\n");
    }
    test::Settle();
    EXPECT_TRUE(pVertical->active());
    EXPECT_EQ(pDisplay->FullyVisibleLines(), nRows);
}

TEST_F(ReportWindowUi, SelectingTheReportOffersItForAMiddleClick) {
    // Runs before any other test of the program selects text on this display.
    m_report.WriteReport("some report text\r\n");
    ASSERT_NE(XGetSelectionOwner(fl_display, XA_PRIMARY), fl_message_window);
    SendMessageA(m_report.Edit(), EM_SETSEL, 0, -1);
    EXPECT_TRUE(
        PumpUntil([] { return XGetSelectionOwner(fl_display, XA_PRIMARY) == fl_message_window; }));
}

constexpr DialogControl kOtherControls[] = {
    {1, WindowKind::Button, "OK", 10, 10, 50, 14, WS_VISIBLE | WS_TABSTOP},
};
constexpr DialogTemplate kOtherTemplate = {200, 120, 60, 0, "other window", kOtherControls};

// Hands typed characters to the report, as the finder's application object does.
class ReportKeysApp : public CWinApp {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_CHAR && m_pMainWnd != nullptr) {
            static_cast<CReportWindow*>(m_pMainWnd)
                ->HandleReportKey(static_cast<UINT>(pMsg->wParam));
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

// Runs another modal dialog and types the keys into it; Escape ends it.
void TypeIntoOtherWindow(const std::string& keys) {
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
    EXPECT_EQ(m_report.m_strReport, m_report.Banner() + "open line\r\n\r\n");
    const auto nEnd = static_cast<DWORD>(m_report.m_strReport.size());
    EXPECT_EQ(selection(), std::make_pair(nEnd, nEnd));
}

// The report has the caret of a read-only edit control: the keys move it through the
// shown text, a selection gives way to it, and the control's selection follows it.
TEST_F(ReportWindowUi, TheCaretKeysMoveTheCaretLineByLine) {
    m_report.WriteReport("ab\r\n\xE4\xE4x\r\nlast");
    const std::string text = m_report.EditText();
    SendMessageA(m_report.Edit(), EM_SETSEL, 0, -1);
    SetFocus(m_report.Edit());
    auto caret = [&] {
        DWORD dwStart = 0;
        DWORD dwEnd = 0;
        SendMessageA(m_report.Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                     reinterpret_cast<LPARAM>(&dwEnd));
        return dwStart == dwEnd ? static_cast<int>(dwEnd) : -1;
    };
    const size_t nLine2 = text.find("\xE4\xE4x");
    const size_t nLast = text.find("last");
    const struct {
        const char* pszKeys;
        size_t nCaret;
    } cases[] = {
        {"ctrl+End", text.size()},
        {"Home", nLast},
        {"Up", nLine2},
        {"End", nLine2 + 3},  // before the line break, after two characters of two bytes
        {"Left Left", nLine2 + 1},
        {"Right Right Right", nLast},  // over the line break
        {"ctrl+Home Up", 0},           // no line above the first: the caret stays
        {"Page_Down Home", nLast},     // a page is more than the report's few lines
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(XDoTool("search --sync --name '^test$' windowfocus --sync key --delay 20 " +
                            std::string(c.pszKeys)));
        EXPECT_TRUE(PumpUntil([&] { return caret() == static_cast<int>(c.nCaret); }))
            << c.pszKeys << ": caret " << caret() << ", expected " << c.nCaret;
        EXPECT_FALSE(ReportDisplay(m_report)->buffer()->selected()) << c.pszKeys;
    }
}

// The screen's resolution sets the dialog units: 1.5 x 1.625 pixels at 96 dpi, twice that
// at 192 dpi (the test command runs this once on a 192-dpi display, MORVA_TEST_DPI=192).
TEST(DialogUnits, FollowTheScreenResolution) {
    const char* pszDpi = std::getenv("MORVA_TEST_DPI");
    const double dScale = (pszDpi != nullptr ? std::atof(pszDpi) : 96.0) / 96.0;
    EXPECT_NEAR(platform::DialogUnitX(), 1.5 * dScale, 0.01);
    EXPECT_NEAR(platform::DialogUnitY(), 1.625 * dScale, 0.01);
}

// A 20 x 10 picture, and the same at twice the resolution (PNG, one colour).
constexpr unsigned char kPicture[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x0A, 0x08, 0x06, 0x00, 0x00, 0x00, 0xB4, 0x55, 0x7E,
    0xE6, 0x00, 0x00, 0x00, 0x17, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x38, 0x21, 0x27, 0xF7,
    0x9F, 0x9A, 0x98, 0x61, 0xD4, 0xC0, 0x51, 0x03, 0x87, 0xA3, 0x81, 0x00, 0x6D, 0x32, 0x92, 0x68,
    0xC4, 0x63, 0x47, 0x7C, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
constexpr unsigned char kPicture2x[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x14, 0x08, 0x06, 0x00, 0x00, 0x00, 0xFF, 0x46, 0x7F,
    0xBB, 0x00, 0x00, 0x00, 0x33, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0xED, 0xCE, 0x31, 0x11, 0x00,
    0x00, 0x08, 0xC4, 0x30, 0x94, 0xBC, 0x7F, 0x29, 0xB8, 0x02, 0x15, 0x5C, 0x19, 0x3A, 0x64, 0x4F,
    0x75, 0x32, 0x9F, 0x15, 0x1D, 0x30, 0x68, 0x90, 0x0E, 0x18, 0x34, 0x48, 0x07, 0x0C, 0x1A, 0xA4,
    0x03, 0x06, 0x0D, 0xD2, 0x01, 0x83, 0xD7, 0x16, 0xD1, 0x9A, 0x49, 0xBB, 0x5F, 0xC2, 0x6A, 0xC0,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
const platform::ImageResource kPicture2xResource = {kPicture2x, sizeof kPicture2x};
const platform::ImageResource kPictureResource = {kPicture, sizeof kPicture, &kPicture2xResource};

constexpr DialogControl kScaledControls[] = {
    {-1, WindowKind::Picture, "", 10, 10, 40, 20, WS_VISIBLE, 900},
    {10, WindowKind::ListBox, "", 10, 40, 100, 50, WS_VISIBLE | WS_TABSTOP},
};
constexpr DialogTemplate kScaledTemplate = {901, 200, 100, 0, "scaled", kScaledControls};

// From 150 % on, a picture with a double-resolution rendering fills the place its
// bitmap takes at 96 dpi, scaled; below, it keeps its pixels. Every scroll bar scales.
TEST(DialogUnits, PicturesAndScrollBarsFollowTheScreenResolution) {
    const char* pszDpi = std::getenv("MORVA_TEST_DPI");
    const double dScale = (pszDpi != nullptr ? std::atof(pszDpi) : 96.0) / 96.0;
    platform::RegisterImage(900, &kPictureResource, &kPictureResource);
    CDialogEx dialog(901);
    dialog.CreateIndirect(kScaledTemplate);
    const Fl_Window* pWindow =
        static_cast<Fl_Widget*>(platform::FltkWidgetOf(dialog.m_hWnd))->as_window();
    const Fl_Widget* pPicture = pWindow->child(0);
    ASSERT_NE(pPicture->image(), nullptr);
    EXPECT_EQ(pPicture->image()->w(), dScale >= 1.5 ? static_cast<int>(20 * dScale + 0.5) : 20);
    EXPECT_EQ(pPicture->image()->h(), dScale >= 1.5 ? static_cast<int>(10 * dScale + 0.5) : 10);
    const auto* pList =
        static_cast<const Fl_Browser_*>(platform::FltkWidgetOf(dialog.GetDlgItem(10)));
    EXPECT_EQ(pList->scrollbar_size(), static_cast<int>(17 * dScale + 0.5));
    DestroyWindow(dialog.m_hWnd);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!platform::StartUserInterface()) {
        return test::SkipWithoutDisplay();
    }
    return RUN_ALL_TESTS();
}
