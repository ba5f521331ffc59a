// TrimReport at both limits: the paragraph search, the fall-back to the next LF, and a
// report with no LF after the cut start.
#include <gtest/gtest.h>

#include <string>

#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::TestReportWindow;

// A report of the given length made of 'x', with LFs at the given positions.
std::string ReportWithLineFeedsAt(size_t nLength, std::initializer_list<size_t> lineFeeds) {
    std::string text(nLength, 'x');
    for (size_t nPos : lineFeeds) {
        // The index is not checked, so each position must be below nLength.
        text[nPos] = '\n';
    }
    return text;
}

// Two LFs two positions apart stand for an empty line; the character between them is 'x', not CR.
// The cut falls on the second LF, which stays as the first character of the kept text.
struct TrimCase {
    const char* pszName;
    size_t nLength;
    std::initializer_list<size_t> lineFeeds;
    int nIncoming;
    size_t nExpectedCut;  // characters removed from the front
};

void ExpectTrim(CReportWindow& report, const TrimCase& c) {
    const std::string before = ReportWithLineFeedsAt(c.nLength, c.lineFeeds);
    report.m_strReport = before;
    report.TrimReport(c.nIncoming);
    // A cut equal to the length is valid for substr and gives an empty string, which is how the
    // cases that remove everything are expressed.
    EXPECT_EQ(report.m_strReport, before.substr(c.nExpectedCut)) << c.pszName;
}

// The cut start is an eighth of the limit, 4000, and the search end is 6000. 31980 + 20 just fits,
// while 31990 + 20 is 10 over. An empty line counts by its second LF: 3998 and 4000 match at 4000.
// A lone LF at 4500 is passed over, and the next one from 6000 on is taken.
TEST(TrimReport, WithoutControlHoldsTo32000) {
    const TrimCase cases[] = {
        {"fits exactly", 31980, {100}, 20, 0},
        {"empty line in the search range", 31990, {4999, 5001, 7000}, 20, 5001},
        {"first empty line wins", 31990, {4100, 4102, 5000, 5002}, 20, 4102},
        {"search stops before 6000, then next LF", 31990, {5999, 6001, 6500}, 20, 6001},
        {"no empty line: next LF after search end", 31990, {4500, 7000}, 20, 7000},
        {"LF exactly at the cut start", 31990, {3998, 4000}, 20, 4000},
        {"no LF after the cut start", 31990, {100, 3999}, 20, 31990},
    };
    TestReportWindow report(Control::Absent);
    for (const TrimCase& c : cases) {
        ExpectTrim(report, c);
    }
}

TEST(TrimReport, ControlLimitIsCappedAt262144) {
    TestReportWindow report;  // ResetReport raised the control's limit to 0x0FFFFFFF
    ASSERT_EQ(SendMessageA(report.Edit(), EM_GETLIMITTEXT, 0, 0), 0x0FFFFFFF);

    // 262100 characters: 44 more reach the limit exactly and nothing is cut, 100 more exceed it.
    // The cut start is then 32768 and the search end 49152.
    const size_t nLength = 262144 - 44;
    const TrimCase cases[] = {
        {"paragraph end found", nLength, {40000, 40002, 50000}, 100, 40002},
        {"search ends before 49152", nLength, {49150, 49152, 60000}, 100, 49152},
        {"no empty line: first LF at or after 49152", nLength, {33000, 49152}, 100, 49152},
        {"within the limit", nLength, {10}, 44, 0},
    };
    for (const TrimCase& c : cases) {
        ExpectTrim(report, c);
    }
}

TEST(TrimReport, SmallControlLimitSetsTheCutStart) {
    TestReportWindow report;
    SendMessageA(report.Edit(), EM_LIMITTEXT, 800, 0);  // cut start 100, search end 150
    ExpectTrim(report, {"small limit", 800, {120, 122, 200}, 1, 122});
}

// 50 + 90000 exceeds 80000, but the cut start of 10000 lies beyond the text. The empty line at 12
// comes before it and does not save anything.
TEST(TrimReport, ReportShorterThanTheCutStartIsRemovedWhole) {
    TestReportWindow report;
    SendMessageA(report.Edit(), EM_LIMITTEXT, 80000, 0);  // cut start 10000
    ExpectTrim(report, {"short report, huge write", 50, {10, 12}, 90000, 50});
}

TEST(TrimReport, AppendFollowsTheTrim) {
    TestReportWindow report(Control::Absent);
    // 31995 + 10 is over 32000, so the front is cut at 4502 before the new text is added. 27493
    // old characters stay, and with the 10 new ones the report has 27503.
    report.m_strReport = ReportWithLineFeedsAt(31995, {4500, 4502});
    report.WriteReport("0123456789");
    EXPECT_EQ(report.m_strReport.size(), 31995u - 4502u + 10u);
    EXPECT_EQ(report.m_strReport.front(), '\n');
}

}  // namespace
