// WriteReport and WriteSeparator: classification, empty lines around errors and
// warnings, carriage-return overwrite, and when the control is brought up to date.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::TestReportWindow;

struct ClassCase {
    const char* pszText;
    int nErrors;
    int nWarnings;
};

class Classification : public testing::TestWithParam<ClassCase> {};

// The report starts with a finished line, so a classified text needs just one more line end before
// it to get an empty line. The texts carry no line end themselves; after a classified one, a line
// end and an empty line are added. Any other text is appended unchanged.
TEST_P(Classification, CountsAndSetsApartByPrefixInAnyCase) {
    const ClassCase& c = GetParam();
    TestReportWindow report(Control::Absent);
    report.m_strReport = "line\r\n";
    report.WriteReport(c.pszText);

    EXPECT_EQ(report.m_nErrors, c.nErrors);
    EXPECT_EQ(report.m_nWarnings, c.nWarnings);
    const std::string text = c.pszText;
    // The expected layout follows from the expected counts, so a text that is counted but not set
    // apart, or the reverse, fails.
    const std::string expected =
        c.nErrors + c.nWarnings > 0 ? "line\r\n\r\n" + text + "\r\n\r\n" : "line\r\n" + text;
    EXPECT_EQ(report.m_strReport, expected);
}

// Upper and lower case are equal, and the leading "*** " is optional. "ERROR" alone is shorter
// than the prefix and stays plain, as does "Internal Warning: ", although the matching error form
// counts.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, Classification,
    testing::Values(ClassCase{"ERROR: a", 1, 0}, ClassCase{"error: a", 1, 0},
                    ClassCase{"*** ERROR: a", 1, 0}, ClassCase{"InternalError: a", 1, 0},
                    ClassCase{"internal error: a", 1, 0}, ClassCase{"*** Internal Error: a", 1, 0},
                    ClassCase{"WARNING: a", 0, 1}, ClassCase{"*** warning: a", 0, 1},
                    // The prefix counts with its blank and must stand at the very start.
                    ClassCase{"ERROR:a", 0, 0}, ClassCase{" ERROR: a", 0, 0},
                    ClassCase{"ERROR in sendto()", 0, 0}, ClassCase{"ERROR", 0, 0},
                    ClassCase{"Internal Warning: a", 0, 0}));

TEST(WriteReport, ErrorLineStandsBetweenSingleEmptyLines) {
    TestReportWindow report(Control::Absent);
    report.m_strReport.clear();

    report.WriteReport("done\r\n");
    report.WriteReport("ERROR: first\r\n");
    // The empty line after the first error also serves as the one before this warning, so
    // neighbouring messages are not pushed two empty lines apart.
    report.WriteReport("WARNING: second\r\n");  // follows an empty line already
    report.WriteReport("open");
    // "open" has no line end, so two are added before the error: one finishes that line, the other
    // makes the empty line.
    report.WriteReport("ERROR: third");  // ends the open line itself

    EXPECT_EQ(report.m_strReport,
              "done\r\n\r\nERROR: first\r\n\r\nWARNING: second\r\n\r\nopen\r\n\r\n"
              "ERROR: third\r\n\r\n");
    EXPECT_EQ(report.m_nErrors, 2);
    EXPECT_EQ(report.m_nWarnings, 1);
}

struct OverwriteCase {
    const char* pszBefore;
    const char* pszText;
    const char* pszAfter;
};

class CarriageReturn : public testing::TestWithParam<OverwriteCase> {};

// A leading CR removes what follows the last LF and is not stored itself. With "a\r\n50 %" and
// "\r60 %", "a\r\n" is kept and "60 %" added.
TEST_P(CarriageReturn, ReplacesOnlyTheUnfinishedLastLine) {
    const OverwriteCase& c = GetParam();
    TestReportWindow report(Control::Absent);
    report.m_strReport = c.pszBefore;
    report.WriteReport(c.pszText);
    EXPECT_EQ(report.m_strReport, c.pszAfter);
}

// Without an LF in the report nothing is removed, so "new" is joined to "no line end". A CR
// directly followed by LF is an ordinary line end and is appended whole.
INSTANTIATE_TEST_SUITE_P(Cases, CarriageReturn,
                         testing::Values(OverwriteCase{"a\r\n50 %", "\r60 %", "a\r\n60 %"},
                                         OverwriteCase{"a\r\n", "\rnew", "a\r\nnew"},
                                         OverwriteCase{"no line end", "\rnew", "no line endnew"},
                                         OverwriteCase{"a\r\nb", "\r\nc", "a\r\nb\r\nc"},
                                         OverwriteCase{"", "\r", ""},
                                         // A text that begins with CR is never classified.
                                         OverwriteCase{"a\r\nx", "\rERROR: e", "a\r\nERROR: e"}));

TEST(WriteReport, CarriageReturnTextIsNotCounted) {
    TestReportWindow report(Control::Absent);
    // The banner ends with a line end, so there is no unfinished line to replace; the check is on
    // the counter alone.
    report.WriteReport("\rERROR: e");
    EXPECT_EQ(report.m_nErrors, 0);
}

struct SeparatorCase {
    const char* pszBefore;
    const char* pszAfter;
};

class Separator : public testing::TestWithParam<SeparatorCase> {};

// Only the missing part is added: two line ends after open text, one after a finished line, none
// after an empty line. A second call therefore changes nothing.
TEST_P(Separator, LeavesExactlyOneEmptyLineAtTheEnd) {
    TestReportWindow report(Control::Absent);
    report.m_strReport = GetParam().pszBefore;
    report.WriteSeparator();
    EXPECT_EQ(report.m_strReport, GetParam().pszAfter);
}

// An empty report gets both line ends. A bare LF does not count as a line end, so "\n" gets both
// as well.
INSTANTIATE_TEST_SUITE_P(Cases, Separator,
                         testing::Values(SeparatorCase{"", "\r\n\r\n"},
                                         SeparatorCase{"open", "open\r\n\r\n"},
                                         SeparatorCase{"line\r\n", "line\r\n\r\n"},
                                         SeparatorCase{"para\r\n\r\n", "para\r\n\r\n"},
                                         SeparatorCase{"\n", "\n\r\n\r\n"}));

TEST(FlushReport, OnlyTextsWithALineEndReachTheControl) {
    TestReportWindow report;
    const std::string banner = report.Banner();
    ASSERT_EQ(report.EditText(), banner);

    report.WriteReport("partial");
    // The partial text is already in the report but not in the control; the next write's line end
    // brings both pieces over together.
    EXPECT_EQ(report.EditText(), banner);
    report.WriteReport(" line\r\n");
    EXPECT_EQ(report.EditText(), banner + "partial line\r\n");

    // The control shows the end, nothing selected; with more lines than it shows, too.
    DWORD dwStart = 1;
    // The two start values differ, so the comparison below cannot pass if the message leaves them
    // untouched.
    DWORD dwEnd = 2;
    SendMessageA(report.Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                 reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(dwStart, dwEnd);
    EXPECT_TRUE(report.ShowsTheEnd());
    // Enough lines to overflow the control, so that showing the end requires a first visible line
    // above 0.
    for (int i = 0; i < 60; ++i) {
        report.WriteReport("one more line\r\n");
    }
    EXPECT_GT(SendMessageA(report.Edit(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_TRUE(report.ShowsTheEnd());
}

TEST(FlushReport, ThumbTrackingHoldsTheControlBack) {
    TestReportWindow report;
    report.m_pReportEdit->m_bThumbTracking = true;
    report.WriteReport("held\r\n");
    EXPECT_EQ(report.EditText(), report.Banner());

    // Clearing the flag copies nothing by itself; the held text reaches the control through the
    // explicit flush.
    report.m_pReportEdit->m_bThumbTracking = false;
    report.FlushReport();
    EXPECT_EQ(report.EditText(), report.Banner() + "held\r\n");
}

TEST(FlushReport, WithoutControlTheReportStillGrows) {
    TestReportWindow report(Control::Absent);
    report.WriteReport("kept\r\n");
    EXPECT_EQ(report.m_strReport, report.Banner() + "kept\r\n");
    EXPECT_EQ(report.Edit(), nullptr);
}

TEST(WriteReport, MirrorReceivesEveryWrittenText) {
    struct : ReportMirror {
        // The view does not own its characters, so the mirror copies them while the call lasts.
        void Write(std::string_view text) override { written += text; }
        std::string written;
    } mirror;
    TestReportWindow report(Control::Absent);
    // Set after construction, so the banner is not among the mirrored texts. The mirror is
    // declared before the window and thus outlives it.
    report.m_pMirror = &mirror;
    report.WriteReport("a");
    report.WriteReport("ERROR: b\r\n");
    // The mirror also gets the line ends added around the error, not just the caller's texts: two
    // before it to close "a" and leave an empty line, one after it.
    EXPECT_EQ(mirror.written, "a\r\n\r\nERROR: b\r\n\r\n");
}

}  // namespace
