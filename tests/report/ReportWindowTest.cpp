// The report window's scroll tracking, key handling and hand-over of its control.
#include <gtest/gtest.h>

#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::TestReportWindow;

void Scroll(HWND hEdit, UINT nCode, UINT message = WM_VSCROLL) {
    SendMessageA(hEdit, message, MAKEWPARAM(static_cast<WORD>(nCode), 0), 0);
}

TEST(ScrollTracking, ThumbDragHoldsTheControlBackUntilItEnds) {
    for (const UINT message : {WM_VSCROLL, WM_HSCROLL}) {
        TestReportWindow report;
        report.m_pReportEdit->m_nNotifyID = 1003;
        report.m_pReportEdit->m_nNotifyCode = kReportDragEndedCode;
        Scroll(report.Edit(), SB_THUMBTRACK, message);
        // More lines than the control shows, so that showing the end means scrolling.
        std::string lines;
        for (int i = 0; i < 60; ++i) {
            lines += "during the drag\r\n";
        }
        report.WriteReport(lines.c_str());
        Scroll(report.Edit(), SB_THUMBPOSITION, message);  // the thumb is let go
        EXPECT_EQ(report.EditText(), report.Banner());
        EXPECT_TRUE(report.m_notifications.empty());

        Scroll(report.Edit(), SB_ENDSCROLL, message);
        EXPECT_EQ(report.EditText(), report.Banner() + lines);
        EXPECT_GT(SendMessageA(report.Edit(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        EXPECT_TRUE(report.ShowsTheEnd());
        EXPECT_EQ(report.m_notifications, (decltype(report.m_notifications){{1003, 8}}));
    }
}

TEST(ScrollTracking, EndScrollWithoutDragDoesNothing) {
    TestReportWindow report;
    report.m_pReportEdit->m_nNotifyID = 1003;
    report.m_pReportEdit->m_nNotifyCode = kReportDragEndedCode;
    report.m_pReportEdit->m_bThumbTracking = false;
    Scroll(report.Edit(), SB_LINEDOWN);
    Scroll(report.Edit(), SB_ENDSCROLL);
    EXPECT_TRUE(report.m_notifications.empty());
}

TEST(ScrollTracking, WithoutNotifyIdTheDragEndStillFlushes) {
    TestReportWindow report;
    Scroll(report.Edit(), SB_THUMBTRACK);
    report.WriteReport("held\r\n");
    Scroll(report.Edit(), SB_ENDSCROLL);
    EXPECT_EQ(report.EditText(), report.Banner() + "held\r\n");
    EXPECT_TRUE(report.m_notifications.empty());
}

TEST(HandleReportKey, CtrlASelectsAllAndPlusClosesTheParagraph) {
    TestReportWindow report;
    report.WriteReport("line");
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    auto selection = [&] {
        SendMessageA(report.Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                     reinterpret_cast<LPARAM>(&dwEnd));
        return std::make_pair(dwStart, dwEnd);
    };
    report.HandleReportKey(1);
    EXPECT_EQ(selection(), std::make_pair(DWORD{0}, static_cast<DWORD>(report.Banner().size())));

    report.HandleReportKey('+');
    const std::string expected = report.Banner() + "line\r\n\r\n";
    EXPECT_EQ(report.m_strReport, expected);
    EXPECT_EQ(selection(), std::make_pair(static_cast<DWORD>(expected.size()),
                                          static_cast<DWORD>(expected.size())));
    report.HandleReportKey('+');  // already ends with an empty line
    report.HandleReportKey('a');
    EXPECT_EQ(report.m_strReport, expected);
}

TEST(HandleReportKey, WithoutControlPlusStillSeparates) {
    TestReportWindow report(Control::Absent);
    report.HandleReportKey(1);
    report.HandleReportKey('+');
    EXPECT_EQ(report.m_strReport, report.Banner() + "\r\n");
}

TEST(OnDestroy, HandsTheControlOverOnceAndLaterWritesOnlyChangeTheText) {
    TestReportWindow report;
    HWND hEdit = report.Edit();
    DestroyWindow(report.m_hWnd);
    EXPECT_EQ(report.m_pReportEdit, nullptr);
    EXPECT_EQ(report.m_nReportEditID, 0);
    EXPECT_FALSE(IsWindow(hEdit));

    report.WriteReport("after\r\n");
    report.ResetReport();
    report.WriteReport("ERROR: x\r\n");
    EXPECT_EQ(report.m_strReport, report.Banner() + "\r\nERROR: x\r\n\r\n");
    // The destructor finds no control object left to delete (ASan checks the rest).
}

// Held, the control is brought up to date once, at the release, not for each flush of the
// search's header: each update costs its text, selection and scroll bars again.
TEST(ReportDrawing, HeldFlushesUpdateTheControlOnceAtTheRelease) {
    TestReportWindow report;
    report.WriteReport("before\r\n");
    const std::string shown = report.EditText();
    report.HoldReportDrawing();
    report.WriteReport("Searching morva devices (please wait) ...\r\n");
    report.WriteSeparator();
    EXPECT_EQ(report.EditText(), shown);
    report.ReleaseReportDrawing();
    EXPECT_EQ(report.EditText(),
              report.Banner() + "before\r\n" + "Searching morva devices (please wait) ...\r\n\r\n");
    report.ReleaseReportDrawing();  // nothing held: nothing changes
    EXPECT_EQ(report.EditText(), report.m_strReport);
}

#if defined(_WIN32)
// Windows' edit control repaints itself and its scroll bars on every change: the search
// holds the drawing through the header's writes and draws once when it first waits. The
// test runs no message loop, so a change that would be drawn stays in the control's
// update region.
TEST(ReportDrawing, IsHeldThroughWritesAndDrawnOnceWhenReleased) {
    TestReportWindow report;
    ShowWindow(report.m_hWnd, SW_SHOWNOACTIVATE);
    UpdateWindow(report.m_hWnd);
    const auto pending = [&] { return GetUpdateRect(report.Edit(), nullptr, FALSE) != FALSE; };
    report.WriteReport("a change is drawn\r\n");
    ASSERT_TRUE(pending()) << "the control does not invalidate itself on a change";
    UpdateWindow(report.m_hWnd);

    report.HoldReportDrawing();
    report.WriteReport("Searching morva devices (please wait) ...\r\n");
    EXPECT_FALSE(pending());
    report.ReleaseReportDrawing();
    EXPECT_FALSE(pending());  // drawn at once
    EXPECT_EQ(report.EditText(), report.Banner() +
                                     "a change is drawn\r\n"
                                     "Searching morva devices (please wait) ...\r\n");
    report.WriteReport("drawn as before\r\n");
    EXPECT_TRUE(pending());
}
#endif

}  // namespace
