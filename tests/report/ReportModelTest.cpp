// The report model alone, as morva-find uses it: no window and no control. This test
// links the report and the search whole, without the window's libraries, so a call from
// either into the window or the toolkit fails to link.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "report/ReportModel.h"

namespace {

class RecordingMirror : public ReportMirror {
public:
    void Write(std::string_view text) override { m_writes.emplace_back(text); }
    std::vector<std::string> m_writes;
};

TEST(ReportModel, WithoutAControlItIsTheWindowsReportWithoutOne) {
    CReportModel report;
    report.m_pszTitle = "morva-find version 2.0.48";
    report.m_pszBuildDate = "Dec 15 2026";
    report.m_pszBuildTime = "16:15:00";
    RecordingMirror mirror;
    report.m_pMirror = &mirror;
    report.HoldReportDrawing();  // nothing to hold: no control
    EXPECT_FALSE(report.m_bDrawingHeld);

    report.ResetReport();
    report.WriteSeparator();
    report.WriteReport("warning: counted, whatever its letters\r\n");
    report.FlushReport();
    EXPECT_EQ(report.m_strReport,
              "This is morva-find version 2.0.48 built on Dec 15 2026, 16:15:00\r\n\r\n"
              "warning: counted, whatever its letters\r\n\r\n");
    EXPECT_EQ(report.m_nWarnings, 1);
    EXPECT_TRUE(report.EndsWithLineBreakAt(2) && report.EndsWithLineBreakAt(4));
    // Every write reaches the mirror as it was written, the separators' too.
    std::string mirrored;
    for (const std::string& write : mirror.m_writes) {
        mirrored += write;
    }
    EXPECT_EQ(mirrored, report.m_strReport);

    // Held to 32000 characters, cut at the first paragraph end from 4000 on.
    report.m_strReport = std::string(4100, 'x') + "\r\n\r\n" + std::string(27890, 'x');
    report.WriteReport(std::string(20, 'y').c_str());
    EXPECT_EQ(report.m_strReport.substr(0, 2), "\nx");
    EXPECT_EQ(report.m_strReport.size(), 1u + 27890 + 20);
    EXPECT_EQ(mirror.m_writes.back(), std::string(20, 'y'));
}

}  // namespace
