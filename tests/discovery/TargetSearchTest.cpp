// The search with options, against the scripted network and clock: target sweeps at
// their pace, the quiet period asked, rounds, and one interface.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "discovery/DeviceInfo.h"
#include "support/FakeNetwork.h"
#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::FakeNetwork;
using test::TestReportWindow;

// The sweep's progress as the search tells its sink.
class ProgressRecord : public SearchSink {
public:
    void SweepProgress(uint32_t nAsked, uint32_t nTotal, int nFound) override {
        m_progress.emplace_back(nAsked, nTotal, nFound);
    }
    std::vector<std::tuple<uint32_t, uint32_t, int>> m_progress;
};

class TargetSearch : public testing::Test {
protected:
    void AddTargets(std::initializer_list<const char*> specs) {
        std::string reason;
        for (const char* pszSpec : specs) {
            ASSERT_TRUE(m_options.targets.Add(pszSpec, reason)) << reason;
        }
    }

    void Search() { m_info.SearchDevices(&m_options); }

    bool ReportHas(const std::string& text) const {
        return m_report.m_strReport.find(text) != std::string::npos;
    }

    // Each send's time after the first.
    std::vector<DWORD> SendOffsets() const {
        std::vector<DWORD> offsets;
        for (const DWORD dwTime : m_net.m_sendTimes) {
            offsets.push_back(dwTime - m_net.m_sendTimes.front());
        }
        return offsets;
    }

    FakeNetwork m_net;
    TestReportWindow m_report{Control::Absent};
    SearchOptions m_options;
    CDeviceInfo m_info;
};

TEST_F(TargetSearch, AsksEachTargetOnceInsteadOfBroadcasting) {
    AddTargets({"10.1.9.0/29", "10.1.9.3"});
    m_options.nRate = 2000;
    Search();

    EXPECT_EQ(m_net.m_sentTo,
              (std::vector<std::string>{"10.1.9.1:9959 *IDN?", "10.1.9.2:9959 *IDN?",
                                        "10.1.9.3:9959 *IDN?", "10.1.9.4:9959 *IDN?",
                                        "10.1.9.5:9959 *IDN?", "10.1.9.6:9959 *IDN?"}));
    EXPECT_TRUE(
        ReportHas("\r\n\r\nAsking 6 addresses of 10.1.9.0/29 ...\r\n"
                  "Asking 1 address of 10.1.9.3 ...\r\n\r\n... done.\r\n"))
        << m_report.m_strReport;
    EXPECT_EQ(m_net.m_dwNow - m_net.m_dwLastSend, 3900u);  // the quiet period after the last
    EXPECT_EQ(m_net.m_nConnResetReports, 0);  // an unreachable port cannot fail a receive
    EXPECT_TRUE(m_net.m_bBroadcastSet);       // a range may hold a broadcast address
    EXPECT_EQ(m_info.m_asked.nAddresses, 6u);
    EXPECT_EQ(m_info.m_asked.nBroadcasts, 0);
}

TEST_F(TargetSearch, GermanReportNamesWhatWasAsked) {
    m_report.m_pszLanguageTag = "de-DE";
    AddTargets({"10.1.9.0/24", "10.1.8.7"});
    Search();
    EXPECT_TRUE(
        ReportHas("Frage 254 Adressen von 10.1.9.0/24 ...\r\n"
                  "Frage 1 Adresse von 10.1.8.7 ...\r\n"))
        << m_report.m_strReport;
}

TEST_F(TargetSearch, VerboseNamesEachRangeWithItsCountInWordsThatReadRight) {
    AddTargets({"10.1.9.0/30", "10.1.8.7"});
    m_info.m_nVerbosity = 1;
    Search();
    EXPECT_TRUE(ReportHas("IPv4 unicast onto '10.1.8.7' (1 address).\r\n")) << m_report.m_strReport;
    EXPECT_TRUE(ReportHas("IPv4 unicast onto '10.1.9.1' to '10.1.9.2' (2 addresses).\r\n"));
    m_report.m_pszLanguageTag = "de-DE";
    Search();
    EXPECT_TRUE(ReportHas("IPv4 unicast auf '10.1.8.7' (1 Adresse).\r\n")) << m_report.m_strReport;
}

TEST_F(TargetSearch, TargetsAreSweptAtTheAskedPace) {
    AddTargets({"10.1.0.1-10.1.3.232"});  // 1000 addresses
    for (const uint32_t nRate : {2000u, 100u}) {
        SCOPED_TRACE(nRate);
        FakeNetwork net;
        m_options.nRate = nRate;
        m_info.SearchDevices(&m_options);
        ASSERT_EQ(net.m_sendTimes.size(), 1000u);
        for (size_t n = 0; n < net.m_sendTimes.size(); n += 99) {
            EXPECT_EQ(net.m_sendTimes[n] - net.m_sendTimes[0], n * 1000 / nRate) << n;
        }
    }
}

TEST_F(TargetSearch, RepliesDuringTheSweepAreTakenInAndProgressIsShown) {
    AddTargets({"10.1.0.1-10.1.11.184"});  // 3000 addresses: a second and a half at 2000/s
    ProgressRecord record;
    g_pSearchSink = &record;
    m_net.Reply(0, "QAX,morva,ML-8,A1,logger-a", "10.1.0.1");
    Search();
    g_pSearchSink = nullptr;
    const auto& progress = record.m_progress;

    EXPECT_EQ(m_info.m_nDevices, 1);
    // Reported before the sweep went on: the block comes before the done line, and the
    // reply did not wait for the last send.
    EXPECT_TRUE(ReportHas("serial number = A1")) << m_report.m_strReport;
    ASSERT_FALSE(progress.empty());
    EXPECT_GE(std::get<0>(progress.front()), 2000u);  // nothing in the first second
    EXPECT_EQ(progress.back(), std::make_tuple(3000u, 3000u, 1));
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(std::get<0>(progress[i]), std::get<0>(progress[i - 1]));
    }
    EXPECT_LE(progress.size(), 10u);  // about ten a second, not one per address
}

TEST_F(TargetSearch, AnAddressWithoutARouteIsCountedAndTheSweepGoesOn) {
    AddTargets({"10.1.9.1-10.1.9.6"});
    m_net.m_unroutable = {"10.1.9.2", "10.1.9.4"};
    Search();
    EXPECT_EQ(m_net.m_sentTo.size(), 6u);
    EXPECT_TRUE(
        ReportHas("... done.\r\n\r\nWARNING: 2 of 6 requests could not be sent: no route to "
                  "the network or the host (10051/10065).\r\n"))
        << m_report.m_strReport;
    EXPECT_EQ(m_report.m_nWarnings, 1);
    EXPECT_EQ(m_report.m_nErrors, 0);

    // Over rounds, the count is of every request tried.
    FakeNetwork net;
    net.m_unroutable = {"10.1.9.2"};
    m_report.ResetReport();
    m_options.nRounds = 3;
    Search();
    EXPECT_TRUE(ReportHas("WARNING: 3 of 18 requests could not be sent")) << m_report.m_strReport;
}

TEST_F(TargetSearch, AnyOtherSendFailureEndsTheSearch) {
    AddTargets({"10.1.9.1-10.1.9.6"});
    m_net.m_nFailSendNumber = 2;
    m_net.m_nSendError = ws::WSAEACCES;
    Search();
    EXPECT_EQ(m_net.m_sentTo.size(), 3u);
    EXPECT_TRUE(ReportHas("ERROR: sendto(UDP) returned 10013.\r\n")) << m_report.m_strReport;
    EXPECT_FALSE(ReportHas("... done."));
}

TEST_F(TargetSearch, TheQuietPeriodIsTheOneAsked) {
    const struct {
        uint32_t nWaitMs;
        DWORD dwReplyMs;  // 0: none
        DWORD dwSearchMs;
    } cases[] = {
        {300, 0, 300}, {300, 200, 500}, {50, 0, 50}, {60000, 0, 60000}, {3900, 1000, 4900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nWaitMs);
        FakeNetwork net;
        if (c.dwReplyMs != 0) {
            net.Reply(c.dwReplyMs, "QAX,morva,ML-8,A1");
        }
        m_options.nWaitMs = c.nWaitMs;
        m_info.SearchDevices(&m_options);
        EXPECT_EQ(net.m_dwNow - net.m_dwLastSend, c.dwSearchMs);
    }
}

TEST_F(TargetSearch, ALongQuietPeriodMovesTheLongestWaitTo10SecondsBeyondIt) {
    for (DWORD dwAt = 500; dwAt <= 100000; dwAt += 500) {
        m_net.Reply(dwAt, "QAX,morva,ML-8,A1");
    }
    m_options.nWaitMs = 25000;
    Search();
    EXPECT_EQ(m_net.m_dwNow - m_net.m_dwLastSend, 35000u);
    EXPECT_TRUE(
        ReportHas("WARNING: The search ended 35 s after the request although datagrams "
                  "kept arriving (49 in the last 25.0 s)"))
        << m_report.m_strReport;
}

TEST_F(TargetSearch, RoundsAreASecondApartAndADeviceIsListedOnce) {
    m_options.nRounds = 3;
    m_net.Reply(10, "QAX,morva,ML-8,A1");   // after the first round
    m_net.Reply(990, "QAX,morva,ML-8,A1");  // after the third, counted from its last send
    Search();
    EXPECT_EQ(m_net.m_sentTo.size(), 6u);  // the limited and the directed broadcast, 3 times
    EXPECT_EQ(SendOffsets(), (std::vector<DWORD>{0, 0, 1000, 1000, 2000, 2000}));
    EXPECT_EQ(m_info.m_nDevices, 1);
    EXPECT_TRUE(ReportHas("... done."));
}

// Windows reports an ICMP port unreachable (a host with nothing on port 9959) at the next
// call of the socket; a broadcast round of --repeat must not end there.
TEST_F(TargetSearch, AnIcmpErrorAfterABroadcastRoundDoesNotEndTheRounds) {
    m_options.nRounds = 2;
    m_net.m_nIcmpAfterSend = 1;
    Search();
    EXPECT_EQ(m_net.m_nConnResetReports, 0);
    EXPECT_EQ(m_net.m_sentTo.size(), 4u);
    EXPECT_TRUE(ReportHas("... done.")) << m_report.m_strReport;
    EXPECT_FALSE(ReportHas("ERROR")) << m_report.m_strReport;
}

TEST_F(TargetSearch, OneInterfaceGetsEveryBroadcast) {
    m_net.m_interfaces = {test::Interface("10.77.1.1", "255.255.255.0"),
                          test::Interface("10.77.2.1", "255.255.255.0"),
                          test::Interface("10.77.5.1", "255.255.0.0")};
    m_options.interfaceName = "n2";
    m_options.interface = {
        7, true, 2, {test::Address("10.77.2.1").sin_addr, test::Address("10.77.5.1").sin_addr}};
    Search();
    EXPECT_EQ(m_net.m_dwOutIndex, 7u);
    EXPECT_EQ(m_net.m_sentTo,
              (std::vector<std::string>{"255.255.255.255:9959 *IDN?", "10.77.2.255:9959 *IDN?",
                                        "10.77.255.255:9959 *IDN?"}));
    EXPECT_EQ(m_info.m_asked.nInterfaces, 2);
    EXPECT_EQ(m_info.m_asked.nBroadcasts, 3);
}

}  // namespace
