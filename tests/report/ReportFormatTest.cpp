// The formatted writes, the source-location line, the start banner and the language rule.
#include <gtest/gtest.h>

#include <string>

#include "common/LanguageTag.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::TestReportWindow;

// Both writers find their report through g_AppGlobals.pReportWindow. The window exists with its
// banner already written, so taking it out of the global shows that the text is dropped and not
// kept for later.
TEST(ReportF, DropsTextWhileNoWindowIsRegistered) {
    TestReportWindow report(Control::Absent);
    g_AppGlobals.pReportWindow = nullptr;
    ReportF("lost %d\r\n", 1);
    ReportErrorLocation("f", "g.cpp", 1);
    EXPECT_EQ(report.m_strReport, report.Banner());
}

// The bound holds for the text after formatting: 1500 letters go in and 1023 come out. No line end
// was written, so the cut adds none.
TEST(ReportF, KeepsTheFirst1023Characters) {
    TestReportWindow report(Control::Absent);
    report.m_strReport.clear();
    const std::string longText(1500, 'a');
    ReportF("%s", longText.c_str());
    EXPECT_EQ(report.m_strReport, std::string(1023, 'a'));
}

// A write that ended a line keeps its line end when it is cut, so the next write starts
// a line of its own; one that ended none (a line being built) is cut plainly.
TEST(ReportF, ALineCutAtTheBoundKeepsItsLineEnd) {
    // The prefix takes 11 characters and the line end 2, which leaves 1010 of the 1500 letters: 11
    // + 1010 + 2 = 1023. Without the kept line end the second write would run on in the cut line.
    TestReportWindow report(Control::Absent);
    report.m_strReport.clear();
    const std::string longText(1500, 'b');
    ReportF("  changed: %s\r\n", longText.c_str());
    ReportF("  missing: Z9, last at 10.77.65.99\r\n");
    EXPECT_EQ(report.m_strReport, "  changed: " + std::string(1010, 'b') +
                                      "\r\n  missing: Z9, last at 10.77.65.99\r\n");
    report.m_strReport.clear();
    // A line break at the start does not count as ending a line. This text closes with a quote, so
    // it is cut like any unfinished line and the quote is lost.
    ReportF("\r\n  DNS name = '%s'", longText.c_str());
    EXPECT_EQ(report.m_strReport.size(), 1023u);
    EXPECT_EQ(report.m_strReport.back(), 'b');
}

TEST(ReportF, DeviceTextIsNeverAFormat) {
    TestReportWindow report(Control::Absent);
    report.m_strReport.clear();
    // The conversions arrive as an argument and must come out letter for letter. Expanded a second
    // time, %s and %n would use arguments that nobody passed.
    ReportF("%s", "%s%n%d");
    EXPECT_EQ(report.m_strReport, "%s%n%d");
}

TEST(WrapReportLines, BreaksLongLinesAtBlanksAndIndentsWhatFollows) {
    const struct {
        const char* pszText;
        // The widest line allowed, counting the four blanks of a continuation but not the line
        // end. At 10, "    three" takes 9 and " four" would make 14, so each word gets its own
        // line. A word wider than the column stays whole.
        int nColumn;
        const char* pszWrapped;
    } cases[] = {
        {"short line\r\n", 20, "short line\r\n"},
        {"exactly twenty chars\r\n", 20, "exactly twenty chars\r\n"},
        {"one two three four five\r\n", 10, "one two\r\n    three\r\n    four\r\n    five\r\n"},
        {"WARNING: a b\r\nsecond line here\r\n", 12, "WARNING: a b\r\nsecond line\r\n    here\r\n"},
        {"averyveryverylongword and more", 10, "averyveryverylongword\r\n    and\r\n    more"},
        {"no line end at the close", 12, "no line end\r\n    at the\r\n    close"},
        {"  indented first line goes on", 16, "  indented first\r\n    line goes on"},
        {"anything at all", 0, "anything at all"},  // no column: as it is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapReportLines(c.pszText, c.nColumn), c.pszWrapped) << c.pszText;
    }
}

TEST(ReportWrappedF, OneMessageIsOneWarningHoweverManyLinesItTakes) {
    TestReportWindow report(Control::Absent);
    // At 20 the first line takes 18 characters and the second 19; "here" would bring the second to
    // 24 and moves down.
    report.m_nWrapColumn = 20;
    report.m_strReport.clear();
    ReportWrappedF("WARNING: %s\r\n", "something long went wrong here");
    EXPECT_EQ(report.m_nWarnings, 1);
    // Set apart by empty lines, as every warning is.
    EXPECT_EQ(report.m_strReport,
              "\r\n\r\nWARNING: something\r\n    long went wrong\r\n    here\r\n\r\n");
    report.m_nWrapColumn = 0;  // the command line's report: one line per message
    report.m_strReport.clear();
    ReportWrappedF("WARNING: %s\r\n", "something long went wrong here");
    EXPECT_EQ(report.m_strReport, "\r\n\r\nWARNING: something long went wrong here\r\n\r\n");
}

// One call's function and file, and the whole line expected from it; the line number is 42
// throughout.
struct LocationCase {
    const char* pszFunction;
    const char* pszFile;
    const char* pszLine;
};

// What stands before the first colon goes, so "a::b::c" leaves "::b::c", and a name without a
// colon stays whole. The path is cut after its last separator, whichever of the two slashes that
// is.
TEST(ReportErrorLocation, ShowsFunctionFromFirstColonAndFileNameOnly) {
    const LocationCase cases[] = {
        {"CDeviceInfo::SearchDevices", "/src/discovery/DeviceInfo.cpp",
         " in ::SearchDevices() in \"DeviceInfo.cpp\" line 42\r\n"},
        {"SearchDevices", "C:\\src\\discovery\\DeviceInfo.cpp",
         " in SearchDevices() in \"DeviceInfo.cpp\" line 42\r\n"},
        {"a::b::c", "mixed\\dir/x.cpp", " in ::b::c() in \"x.cpp\" line 42\r\n"},
        {"f", "dir/with\\back/y.cpp", " in f() in \"y.cpp\" line 42\r\n"},
        {"f", "plain.cpp", " in f() in \"plain.cpp\" line 42\r\n"},
    };
    for (const LocationCase& c : cases) {
        TestReportWindow report(Control::Absent);
        // Set directly, so the location line has to follow the error's empty line as it is, with
        // no further break put between.
        report.m_strReport = "ERROR: x\r\n\r\n";
        ReportErrorLocation(c.pszFunction, c.pszFile, 42);
        EXPECT_EQ(report.m_strReport, std::string("ERROR: x\r\n\r\n") + c.pszLine);
    }
}

struct BannerCase {
    const char* pszLanguageTag;
    const char* pszBanner;
};

// Only the exact start "de-" gives the German banner. Capitals, an underscore, a bare "de" and an
// empty tag all fall back to English.
TEST(ResetReport, BannerFollowsTheLanguageTag) {
    const BannerCase cases[] = {
        {"de-DE", "Dies ist morva-finder version 2.0.48 vom Dec 15 2026, 16:15:00\r\n"},
        {"de-AT", "Dies ist morva-finder version 2.0.48 vom Dec 15 2026, 16:15:00\r\n"},
        {"en-US", "This is morva-finder version 2.0.48 built on Dec 15 2026, 16:15:00\r\n"},
        {"DE-DE", "This is morva-finder version 2.0.48 built on Dec 15 2026, 16:15:00\r\n"},
        {"de_DE", "This is morva-finder version 2.0.48 built on Dec 15 2026, 16:15:00\r\n"},
        {"de", "This is morva-finder version 2.0.48 built on Dec 15 2026, 16:15:00\r\n"},
        {"", "This is morva-finder version 2.0.48 built on Dec 15 2026, 16:15:00\r\n"},
    };
    for (const BannerCase& c : cases) {
        // The test makes no reset of its own: a new window must already hold the banner, in its
        // text and in its control alike.
        TestReportWindow report(Control::Present, c.pszLanguageTag);
        EXPECT_EQ(report.m_strReport, c.pszBanner) << c.pszLanguageTag;
        EXPECT_EQ(report.EditText(), c.pszBanner) << c.pszLanguageTag;
    }
}

TEST(ResetReport, EmptiesReportAndCounters) {
    TestReportWindow report;
    report.WriteReport("ERROR: a\r\n");
    report.WriteReport("WARNING: b\r\n");
    // Switched off to show that the reset turns it on again and still brings the control up to
    // date, with no old lines left in it.
    report.m_bAutoFlush = false;
    report.ResetReport();
    EXPECT_EQ(report.m_strReport, report.Banner());
    EXPECT_EQ(report.m_nErrors, 0);
    EXPECT_EQ(report.m_nWarnings, 0);
    EXPECT_TRUE(report.m_bAutoFlush);
    EXPECT_EQ(report.EditText(), report.Banner());
}

TEST(ResetReport, RaisesTheControlLimitToAPositiveMaximum) {
    TestReportWindow report;
    // Lowered first, so the value read back must come from the reset below and not from setting up
    // the window.
    SendMessageA(report.Edit(), EM_LIMITTEXT, 100, 0);
    report.ResetReport();
    EXPECT_EQ(SendMessageA(report.Edit(), EM_GETLIMITTEXT, 0, 0), 0x0FFFFFFF);
}

// The three characters "de-" decide and a region need not follow; "deu" fails at the third. A null
// tag is allowed and counts as not German.
TEST(LanguageTag, GermanOnlyForAnExactLowerCaseDeHyphen) {
    EXPECT_TRUE(IsGermanLanguageTag("de-DE"));
    EXPECT_TRUE(IsGermanLanguageTag("de-"));
    EXPECT_FALSE(IsGermanLanguageTag("de"));
    EXPECT_FALSE(IsGermanLanguageTag("De-DE"));
    EXPECT_FALSE(IsGermanLanguageTag("deu"));
    EXPECT_FALSE(IsGermanLanguageTag(""));
    EXPECT_FALSE(IsGermanLanguageTag(nullptr));
}

TEST(LanguageTag, EnglishWhenNoWindowIsRegistered) {
    // The pointer is global and outlives a single test, so it is cleared before the fallback is
    // checked. Constructing the window below is enough to register it, and its tag then applies.
    g_AppGlobals.pReportWindow = nullptr;
    EXPECT_STREQ(ReportLanguageTag(), "en-US");
    TestReportWindow report(Control::Absent, "de-DE");
    EXPECT_STREQ(ReportLanguageTag(), "de-DE");
}

}  // namespace
