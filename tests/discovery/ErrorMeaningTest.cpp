// What an error code that ends a search means: the report's line after the location, and
// the README's table, which must say the same as the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "discovery/ErrorMeaning.h"
#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::TestReportWindow;

TEST(ErrorMeaning, FollowsTheLocationInTheReportsLanguage) {
    const struct {
        int nCode;
        const char* pszLanguageTag;
        const char* pszLine;  // null: none
    } cases[] = {
        {10051, "en-US",
         "  That is: no route to that network: is the cable in, is the adapter up, and does it "
         "have an address?\r\n"},
        {10051, "de-DE",
         "  Das hei\xDFt: kein Weg zu diesem Netz: steckt das Kabel, ist der Adapter "
         "eingeschaltet, und hat er eine Adresse?\r\n"},
        {10054, "en-US", nullptr},  // passed over by the search: never the end of one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCode);
        TestReportWindow report(Control::Absent);
        report.m_pszLanguageTag = c.pszLanguageTag;
        const std::string before = report.m_strReport;
        ReportErrorMeaning(c.nCode);
        EXPECT_EQ(report.m_strReport, before + (c.pszLine != nullptr ? c.pszLine : ""));
    }
    for (const ErrorMeaning& meaning : ErrorMeanings()) {
        EXPECT_NE(meaning.pszGerman[0], '\0') << meaning.nCode;
    }
}

// The README's rows "| code | name | text |" under "Error numbers in the report", in the
// table's order.
std::vector<std::string> ReadmeRows() {
    std::ifstream readme(MORVA_SOURCE_DIR "/README.md");
    std::vector<std::string> rows;
    std::string line;
    bool bInSection = false;
    while (std::getline(readme, line)) {
        if (line.rfind("### ", 0) == 0 || line.rfind("## ", 0) == 0) {
            bInSection = line == "### Error numbers in the report";
        } else if (bInSection && line.rfind("| 1", 0) == 0) {
            rows.push_back(line);
        }
    }
    return rows;
}

TEST(ErrorMeaning, TheReadmesTableSaysWhatTheProgramSays) {
    std::vector<std::string> expected;
    for (const ErrorMeaning& meaning : ErrorMeanings()) {
        std::ostringstream row;
        row << "| " << meaning.nCode << " | " << meaning.pszName << " | " << meaning.pszEnglish
            << " |";
        expected.push_back(row.str());
    }
    EXPECT_EQ(ReadmeRows(), expected);
}

}  // namespace
