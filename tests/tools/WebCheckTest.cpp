// --check-web: one connection attempt to port 80 of every listed device, all at once, and
// each answer in the report, the JSON and the CSV.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebCheck.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"
#include "support/FakeNetwork.h"
#include "support/Printed.h"
#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::FakeNetwork;
using test::TestReportWindow;

// Four devices, one for each answer, in table order.
CDeviceInfo FourDevices() {
    CDeviceInfo info;
    const char* const serials[] = {"A1", "B2", "C3", "D4\r\n"};
    const char* const addresses[] = {"10.77.1.10", "10.77.1.11", "10.77.2.10", "10.77.9.10"};
    for (int i = 0; i < 4; ++i) {
        info.m_Devices[i] = test::MakeEntry({.pszSerial = serials[i], .pszIPv4 = addresses[i]});
        // Set from the same text as the entry's printed address, so that the check and the report
        // speak of the same device.
        info.m_Devices[i].addrIPv4 = test::Address(addresses[i], 9959);
    }
    // The entries are written straight into the table, so the count has to be set by hand.
    info.m_nDevices = 4;
    return info;
}

TEST(WebCheck, AsksEveryDeviceAtOnceAndReportsEachAnswer) {
    // The same four answers in both languages. The German texts hold the umlaut as the single byte
    // E4, and the sum has a decimal comma.
    const struct {
        const char* pszLanguageTag;
        const char* pszLines;
        const char* pszSum;
    } cases[] = {
        {"en-US",
         "The devices' web pages (TCP port 80):\r\n"
         "  A1 at 10.77.1.10: web page answers\r\n"
         "  B2 at 10.77.1.11: refused\r\n"
         "  C3 at 10.77.2.10: no answer within 2 s\r\n"
         "  D4 at 10.77.9.10: no route\r\n",
         "4 devices found in 0.00 s.\r\n"},
        {"de-DE",
         "Webseiten der Ger\xE4te (TCP-Port 80):\r\n"
         "  A1 an 10.77.1.10: Webseite antwortet\r\n"
         "  B2 an 10.77.1.11: abgewiesen\r\n"
         "  C3 an 10.77.2.10: keine Antwort innerhalb von 2 s\r\n"
         "  D4 an 10.77.9.10: kein Weg\r\n",
         "4 Ger\xE4te gefunden in 0,00 s.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLanguageTag);
        FakeNetwork net;
        net.m_tcpAnswers = {{"10.77.1.10", ws::TcpAnswer::Accepted},
                            {"10.77.1.11", ws::TcpAnswer::Refused},
                            {"10.77.9.10", ws::TcpAnswer::Unreachable}};
        TestReportWindow report{Control::Absent};
        report.m_pszLanguageTag = c.pszLanguageTag;
        const CDeviceInfo info = FourDevices();

        const std::vector<ListedDevice> listed = ListedDevices(info, false);
        // The answers come back in the order of the listed devices, with nothing else to tie them
        // together, so the same list must go to the printing.
        const std::vector<ws::TcpAnswer> answers = CheckWebPages(listed);
        // The returned text is not needed: the lines are read from the report window below.
        test::Printed(OutputFormat::Text, listed, SearchRecord(), &answers);

        // Stops the test here when there was no attempt, since the lines below read the first one.
        ASSERT_EQ(net.m_tcpProbes.size(), 1u) << "one attempt for all devices";
        EXPECT_EQ(net.m_tcpProbes[0].nAddresses, 4);
        EXPECT_EQ(net.m_tcpProbes[0].nPort, 80);
        // The same limit that the report words as 2 s.
        EXPECT_EQ(net.m_tcpProbes[0].dwTimeoutMs, 2000u);
        // The web lines, then the report's sum.
        EXPECT_NE(report.m_strReport.find(std::string(c.pszLines) + "\r\n" + c.pszSum),
                  std::string::npos)
            << report.m_strReport;
        // A refusal, a silence or a missing route is a result of the check, not trouble with the
        // search.
        EXPECT_EQ(report.m_nWarnings, 0);
        EXPECT_EQ(report.m_nErrors, 0);
    }
}

TEST(WebCheck, JsonAndCsvCarryTheAnswerOnlyWhenChecked) {
    const CDeviceInfo info = FourDevices();
    // Given by hand in device order, so this test needs no network.
    const std::vector<ws::TcpAnswer> answers = {ws::TcpAnswer::Accepted, ws::TcpAnswer::Refused,
                                                ws::TcpAnswer::Timeout, ws::TcpAnswer::Unreachable};
    const std::vector<ListedDevice> listed = ListedDevices(info, false);
    const std::string json = test::Printed(OutputFormat::Json, listed, SearchRecord(), &answers);
    std::string webs;
    // The key with its colon is 6 characters long, so the value starts at nAt + 6 and runs to the
    // next comma or closing brace. From "web":"refused", the piece taken is "refused" with its
    // quotes.
    for (size_t nAt = json.find("\"web\":"); nAt != std::string::npos;
         nAt = json.find("\"web\":", nAt + 1)) {
        webs += json.substr(nAt + 6, json.find_first_of(",}", nAt) - nAt - 6) + " ";
    }
    EXPECT_EQ(webs, "\"answers\" \"refused\" \"timeout\" \"unreachable\" ");
    // Without answers the key is missing altogether, rather than present and empty.
    EXPECT_EQ(test::Printed(OutputFormat::Json, listed).find("\"web\""), std::string::npos);

    const std::string csv = test::Printed(OutputFormat::Csv, listed, SearchRecord(), &answers);
    // The web column is the last one, after address_conflict; that is why the rows below are
    // matched by their ends.
    EXPECT_NE(csv.find(",address_conflict,web\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",false,answers\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",false,unreachable\r\n"), std::string::npos) << csv;
    EXPECT_EQ(test::Printed(OutputFormat::Csv, listed).find("web"), std::string::npos);
}

TEST(WebCheck, WhenTheSocketsCannotBeMadeTheReportWarnsAndListsNone) {
    FakeNetwork net;
    net.m_bTcpProbeFails = true;
    TestReportWindow report{Control::Absent};
    SearchRecord record;
    // The sink has to be in place before the check, which is where the warning arises.
    g_pSearchSink = &record;
    const CDeviceInfo info = FourDevices();
    const std::vector<ListedDevice> listed = ListedDevices(info, false);
    const std::vector<ws::TcpAnswer> answers = CheckWebPages(listed);
    // The pointer is given though the list is empty: printing has to cope with fewer answers than
    // devices.
    test::Printed(OutputFormat::Text, listed, record, &answers);
    // The record is local to this test, so the global pointer must not outlive it.
    g_pSearchSink = nullptr;
    EXPECT_TRUE(answers.empty());
    // One warning for the whole check, not one for each of the four devices.
    EXPECT_EQ(report.m_nWarnings, 1) << report.m_strReport;
    // The warning is one of the search's messages: JSON counts it.
    EXPECT_EQ(record.Warnings(), 1);
    EXPECT_NE(report.m_strReport.find(
                  "WARNING: The devices' web pages could not be checked (error 10024).\r\n"),
              std::string::npos)
        << report.m_strReport;
}

}  // namespace
