// What a search tells morva-find through its sink, through the scripted network: each
// failure an error, whatever the shape of its line, counted the same in JSON and in the
// exit status; a device's text never a message, whatever it holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ExitStatus.h"
#include "SearchRecord.h"
#include "common/AppGlobals.h"
#include "report/ReportModel.h"
#include "support/FakeNetwork.h"
#include "support/Printed.h"

namespace {

// The report as morva-find registers it, a model shown in no window, and the sink.
class RegisteredModel {
public:
    explicit RegisteredModel(SearchSink* pSink) {
        g_AppGlobals.pReportWindow = &m_report;
        g_pSearchSink = pSink;
    }
    ~RegisteredModel() {
        g_AppGlobals.pReportWindow = nullptr;
        g_pSearchSink = nullptr;
    }
    CReportModel m_report;
};

// morva-find's search: every device listed.
std::vector<ListedDevice> SearchEveryDevice(CDeviceInfo& info) {
    SearchOptions options;
    options.bEveryDevice = true;
    info.SearchDevices(&options);
    return ListedDevices(info, true);
}

TEST(SearchEvents, EveryFailureIsOneErrorInJsonAndStatusTwo) {
    const struct {
        const char* pszCase;
        void (*pfnFault)(test::FakeNetwork& net);
        const char* pszLine;  // how the report's error line begins
        int nReportErrors;    // as the report's own prefix table counts (Part of the window)
    } cases[] = {
        {"no socket", [](test::FakeNetwork& net) { net.m_nSocketError = ws::WSAENOBUFS; },
         "ERROR: Could not create IPv4 socket", 1},
        {"a send refused",
         [](test::FakeNetwork& net) {
             net.m_nFailSendNumber = 1;
             net.m_nSendError = ws::WSAENETUNREACH;
         },
         "ERROR: sendto(UDP) returned 10051.", 1},
        {"a send cut short", [](test::FakeNetwork& net) { net.m_nShortSendNumber = 0; },
         "ERROR in sendto(): Sent 3 instead of 5 bytes.", 0},
        {"select failed", [](test::FakeNetwork& net) { net.SelectError(50, ws::WSAENETDOWN); },
         "ERROR: select(UDP) returned 10050.", 1},
        {"a receive aborted",
         [](test::FakeNetwork& net) { net.RecvError(50, ws::WSAECONNABORTED); },
         "ERROR: recvfrom(UDP) returned ABORTED.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        test::FakeNetwork net;
        net.Reply(10, "QAX,morva,ML-8,A1,a");
        c.pfnFault(net);
        SearchRecord record;
        RegisteredModel report(&record);
        CDeviceInfo info;
        const std::vector<ListedDevice> listed = SearchEveryDevice(info);
        const nlohmann::json json =
            nlohmann::json::parse(test::Printed(OutputFormat::Json, listed, record));
        EXPECT_EQ(json["errors"], 1);
        ASSERT_EQ(json["messages"].size(), 1u) << json.dump();
        EXPECT_EQ(json["messages"][0]["kind"], "error");
        EXPECT_EQ(json["messages"][0]["text"], c.pszLine);
        EXPECT_EQ(json["messages"][0]["location"].get<std::string>().substr(0, 40),
                  "in ::SearchDevices() in \"DeviceInfo.cpp\"");
        EXPECT_EQ(SearchExitStatus({true, record.Errors(), listed.size(), nullptr}), kExitTrouble);
        // The report's line and location stand as the search writes them; its own count
        // keeps the window's prefix table.
        const std::string& text = report.m_report.m_strReport;
        const size_t nLine = text.find(std::string(c.pszLine) + "\r\n");
        ASSERT_NE(nLine, std::string::npos) << text;
        EXPECT_NE(text.find("\r\n in ::SearchDevices() in \"DeviceInfo.cpp\" line ", nLine),
                  std::string::npos)
            << text;
        EXPECT_EQ(report.m_report.m_nErrors, c.nReportErrors);
    }
}

TEST(SearchEvents, ADevicesTextIsNeverAMessage) {
    test::FakeNetwork net;
    net.Reply(10, "QAX,morva,ML-8,A1,a\r\nERROR: forged\r\nWARNING: forged,1.0\r\n");
    SearchRecord record;
    RegisteredModel report(&record);
    CDeviceInfo info;
    const std::vector<ListedDevice> listed = SearchEveryDevice(info);
    EXPECT_EQ(listed.size(), 1u);
    EXPECT_TRUE(record.Messages().empty());
    EXPECT_EQ(SearchExitStatus({true, record.Errors(), listed.size(), nullptr}), kExitFound);
}

TEST(SearchEvents, TheSinkHearsEachDeviceTheDevicesLeftOutAndTheNotes) {
    struct Heard : SearchSink {
        void DeviceAccepted(const DeviceEntry& entry, const DeviceArrival&) override {
            serials += std::string(entry.szSerialNumber) + " ";
        }
        void DevicesLeftOut(size_t nDevices, bool bAtLeast) override {
            nLeftOut = nDevices;
            bLeftOutAtLeast = bAtLeast;
        }
        void Message(const SearchMessage& message) override {
            nNotes += message.kind == MessageKind::Note ? 1 : 0;
        }
        std::string serials;
        size_t nLeftOut = 99;
        bool bLeftOutAtLeast = true;
        int nNotes = 0;
    };
    test::FakeNetwork net;
    for (int i = 0; i < 41; ++i) {
        net.Reply(static_cast<DWORD>(10 + i), "QAX,morva,ML-8,S" + std::to_string(i));
    }
    Heard heard;
    RegisteredModel report(&heard);
    CDeviceInfo info;
    info.m_nVerbosity = 1;
    info.SearchDevices();  // the window's search: 40 listed, one left out
    EXPECT_EQ(heard.serials.substr(0, 9), "S0 S1 S2 ");
    EXPECT_EQ(heard.nLeftOut, 1u);
    EXPECT_FALSE(heard.bLeftOutAtLeast);
    EXPECT_EQ(heard.nNotes, 2);  // the two broadcasts' lines
}

}  // namespace
