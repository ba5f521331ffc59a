// The whole search against the scripted network and clock: what is sent, what is stored,
// what the report says, and how each failure ends the search.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "discovery/DeviceInfo.h"
#include "discovery/OversizedDatagrams.h"
#include "support/FakeNetwork.h"
#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::FakeNetwork;
using test::TestReportWindow;

// Source line numbers in location lines become N: "line 212" -> "line N".
std::string MaskLineNumbers(std::string text) {
    // After a replacement the search resumes one character past the old match. That position stays
    // valid because only text behind "line " changes length, so several location lines in one
    // report are all masked.
    for (size_t nPos = text.find("line "); nPos != std::string::npos;
         nPos = text.find("line ", nPos + 1)) {
        // 5 is the length of "line ", so nDigits points at the first character that could be a
        // digit.
        const size_t nDigits = nPos + 5;
        size_t nEnd = nDigits;
        while (nEnd < text.size() && std::isdigit(static_cast<unsigned char>(text[nEnd]))) {
            ++nEnd;
        }
        // "line " followed by anything but a digit is ordinary prose and stays as it is. Without
        // this check an N would be inserted there.
        if (nEnd > nDigits) {
            text.replace(nDigits, nEnd - nDigits, "N");
        }
    }
    return text;
}

// The number in the first location line, or 0.
int FirstLineNumber(const std::string& text) {
    // The closing quote of the file name is part of the pattern, so the word "line" elsewhere in a
    // message is not taken for a location. The pattern is 7 characters long, hence the offset
    // below, and atoi stops at the first character after the digits.
    const size_t nPos = text.find("\" line ");
    return nPos == std::string::npos ? 0 : std::atoi(text.c_str() + nPos + 7);
}

// Follows the banner in each report. The tests cut banner and header off together so that their
// expected texts start with what the search itself found or failed at.
const char kHeader[] = "\r\nSearching morva devices (please wait) ...\r\n\r\n";
// Holds the masked form of the line number, so it matches only text that went through
// MaskLineNumbers. A raw report would have digits where this has N.
const char kLocation[] = " in ::SearchDevices() in \"DeviceInfo.cpp\" line N\r\n";

// Nothing hands the network or the report window to m_info: a search uses the ones currently in
// force. A test can therefore declare its own FakeNetwork, which takes over from m_net for the
// searches that follow, and must then read its results from that object.
class DeviceSearch : public testing::Test {
protected:
    // The report after the banner and the header, with source line numbers as N.
    std::string ReportAfterHeader() const {
        // A wrong prefix is recorded as a failure but does not stop the helper, which still
        // returns whatever lies behind the expected length.
        const std::string prefix = m_report.Banner() + kHeader;
        const std::string& text = m_report.m_strReport;
        EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
        // substr throws when its start lies beyond the end of the string. The min turns a report
        // shorter than the prefix into an empty result, so the test fails on its expectations and
        // not on an exception.
        return MaskLineNumbers(text.substr(std::min(prefix.size(), text.size())));
    }

    // Joins the serial numbers in table order, each followed by a space, so one comparison checks
    // count, content and order: devices A and B give "A B ", an empty table gives "".
    std::string Serials() const {
        std::string serials;
        for (int i = 0; i < m_info.m_nDevices; ++i) {
            serials += std::string(m_info.m_Devices[i].szSerialNumber) + " ";
        }
        return serials;
    }

    FakeNetwork m_net;
    TestReportWindow m_report{Control::Absent};
    CDeviceInfo m_info;
};

// Also checks that a search starts from an empty table: the leftover count and the leftover entry
// at index 3 must both be gone, although no device answers to overwrite them.
TEST_F(DeviceSearch, NoAnswerEndsAbout3900MsAfterTheLastRequest) {
    m_info.m_Devices[3].szModel[0] = 'x';  // left over from an earlier search
    m_info.m_nDevices = 4;
    m_info.SearchDevices();

    EXPECT_EQ(ReportAfterHeader(), "... done.\r\n");
    EXPECT_EQ(m_info.m_nDevices, 0);
    EXPECT_EQ(m_info.m_Devices[3].szModel[0], '\0');
    // The wait is measured from the last send, not from the start of the search, so the time spent
    // sending does not count towards it.
    EXPECT_EQ(m_net.m_dwNow - m_net.m_dwLastSend, 3900u);
    // The order matters: the limited broadcast goes out first, then the directed broadcast of the
    // one interface the fake network has by default.
    EXPECT_EQ(m_net.m_sentTo,
              (std::vector<std::string>{"255.255.255.255:9959 *IDN?", "10.77.1.255:9959 *IDN?"}));
    EXPECT_TRUE(m_net.m_bBroadcastSet);
    EXPECT_TRUE(m_net.m_bClosed);
}

TEST_F(DeviceSearch, ClockWrapDoesNotShortenTheWait) {
    // The clock starts 1500 ms below the largest DWORD and passes through zero during the wait of
    // 3900 ms. Unsigned subtraction still yields the elapsed time across the wrap, whereas
    // comparing against an absolute end time would end the wait early or late.
    FakeNetwork wrapping(0xFFFFFFFFu - 1500);
    m_info.SearchDevices();
    EXPECT_EQ(wrapping.m_dwNow - wrapping.m_dwLastSend, 3900u);
}

// The reply at 4000 comes after the first quiet period would have ended at 3900. It is heard only
// because the datagram at 2000 moved that end to 5900, although its lower-case prefix makes it no
// device.
TEST_F(DeviceSearch, EveryDatagramRestartsTheQuietPeriod) {
    m_net.Reply(2000, "qax,morva,ML-8,A1");  // not a reply, but traffic
    m_net.Reply(4000, "QAX,morva,ML-8,A1");
    m_info.SearchDevices();
    EXPECT_EQ(m_net.m_dwNow - m_net.m_dwLastSend, 4000u + 3900u);
    EXPECT_EQ(Serials(), "A1 ");
}

// A sender that never falls silent cannot hold the search: it ends 30 s after the last
// request, lists what it found and says why it ended. A search whose datagrams stop
// before then ends after the quiet period, as always.
TEST_F(DeviceSearch, ASenderThatNeverStopsEndsTheWaitAfter30Seconds) {
    // The warning counts the datagrams of the last 3.9 s before the cut, from 26100 to 30000 ms.
    // Every 500 ms that is 26500, 27000 and so on up to 30000, which makes 8; every 1000 ms it is
    // 27000 to 30000, which makes 4. In the last case the quiet period ends at 29900, just 100 ms
    // before the limit.
    const struct {
        const char* pszLanguageTag;
        DWORD dwIntervalMs;  // between the repeated replies
        DWORD dwLastReplyMs;
        DWORD dwWaitMs;  // from the last request to the end of the search
        const char* pszWarning;
    } cases[] = {
        {"en-US", 500, 80000, 30000,
         "WARNING: The search ended 30 s after the request although datagrams kept arriving (8 "
         "in the last 3.9 s): the devices found until then are listed.\r\n"},
        {"de-DE", 1000, 600000, 30000,
         "WARNING: Die Suche endete 30 s nach der Anfrage, obwohl weiter Datagramme kamen (4 in "
         "den letzten 3,9 s): die bis dahin gefundenen Ger\xE4te sind aufgef\xFChrt.\r\n"},
        {"en-US", 500, 26000, 26000 + 3900, nullptr},  // quiet in time: no cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwLastReplyMs);
        // A fresh network for each case takes the place of the fixture's, so unread replies of a
        // case that was cut off cannot leak into the next one.
        FakeNetwork net;
        m_report.ResetReport();
        m_report.m_pszLanguageTag = c.pszLanguageTag;
        // Repeats one and the same reply. The traffic restarts the quiet period each time, while
        // the table keeps a single entry.
        for (DWORD dwAt = c.dwIntervalMs; dwAt <= c.dwLastReplyMs; dwAt += c.dwIntervalMs) {
            net.Reply(dwAt, "QAX,morva,ML-8,A1,logger-a");
        }
        m_info.SearchDevices();

        EXPECT_EQ(net.m_dwNow - net.m_dwLastSend, c.dwWaitMs);
        EXPECT_EQ(Serials(), "A1 ");
        const std::string& report = m_report.m_strReport;
        const bool bGerman = std::string(c.pszLanguageTag) == "de-DE";
        const std::string done = bGerman ? "... fertig.\r\n" : "... done.\r\n";
        EXPECT_NE(report.find(done), std::string::npos) << report;
        if (c.pszWarning != nullptr) {
            // The leading blank line belongs to the expectation: the warning stands apart from the
            // line before it.
            EXPECT_NE(report.find(std::string("\r\n\r\n") + c.pszWarning), std::string::npos)
                << report;
            EXPECT_EQ(m_report.m_nWarnings, 1);
        } else {
            EXPECT_EQ(m_report.m_nWarnings, 0) << report;
        }
    }
}

// Unlike datagrams, these errors do not restart the quiet period: if the one at 2500 did, the
// search would end at 6400 and not at 3900. They also leave no trace in the report. Error 10054 is
// passed over only here, on receiving; on sending it ends the search.
TEST_F(DeviceSearch, ReceiveErrorsThatArePassedOverLeaveTheQuietPeriodRunning) {
    m_net.RecvError(1000, 10004);
    m_net.RecvError(2000, 10022);
    m_net.RecvError(2500, 10054);
    m_info.SearchDevices();
    EXPECT_EQ(m_net.m_dwNow - m_net.m_dwLastSend, 3900u);
    EXPECT_EQ(ReportAfterHeader(), "... done.\r\n");
}

// A datagram longer than a reply can be fails its receive (10040), and the socket stays
// as it was: the datagram is skipped, counted and its sender named after the wait, and
// every device that answers later is still listed.
TEST_F(DeviceSearch, DatagramsTooLongAreSkippedAndTheirSendersNamed) {
    // One byte more than the longest datagram that is accepted, 1471 bytes, so this is the
    // shortest one that must be skipped.
    const std::string kLong(1472, 'x');
    // Senders are named in the order they were first heard, with a count in brackets only for more
    // than one datagram. At most four are named. In the last case two datagrams remain after those
    // four, and they can stem from no more than two further senders, hence "at most 2 more".
    const struct {
        const char* pszName;
        std::vector<const char*> senders;  // of a datagram too long each, in this order
        const char* pszWarning;
    } cases[] = {
        {"one",
         {"10.77.1.99"},
         "WARNING: 1 datagram from 10.77.1.99 was longer than 1471 bytes and was skipped: "
         "no device's reply is that long.\r\n"},
        {"three from two senders",
         {"10.77.1.99", "10.77.1.98", "10.77.1.99"},
         "WARNING: 3 datagrams from 10.77.1.99 (2) and 10.77.1.98 were longer than 1471 bytes "
         "and were skipped: no device's reply is that long.\r\n"},
        {"more senders than are named",
         {"10.77.1.91", "10.77.1.92", "10.77.1.93", "10.77.1.94", "10.77.1.95", "10.77.1.96"},
         "WARNING: 6 datagrams from 10.77.1.91, 10.77.1.92, 10.77.1.93, 10.77.1.94 and at most "
         "2 more were longer than 1471 bytes and were skipped: no device's reply is that "
         "long.\r\n"},
    };
    for (const auto& c : cases) {
        FakeNetwork net;
        TestReportWindow report(Control::Absent);
        CDeviceInfo info;
        // One device answers before the long datagrams and one after them. Finding both shows that
        // a skipped datagram neither ends the search nor costs what was already found.
        net.Reply(10, "QAX,morva,ML-8,B", "10.77.1.11");
        DWORD dwAt = 20;
        for (const char* pszSender : c.senders) {
            net.Reply(dwAt, kLong, pszSender);
            dwAt += 10;
        }
        net.Reply(dwAt, "QAX,morva,ML-8,A", "10.77.1.10");
        info.SearchDevices();
        EXPECT_EQ(info.m_nDevices, 2) << c.pszName;
        const std::string& text = report.m_strReport;
        EXPECT_NE(text.find("... done.\r\n\r\n" + std::string(c.pszWarning)), std::string::npos)
            << c.pszName << ": " << text;
        // A skipped datagram is a warning about the network, so it must not show up as a failed
        // receive.
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << c.pszName;
    }
}

TEST(OversizedDatagrams, ASenderTheSystemDidNotNameIsUnknown) {
    for (const char* pszTag : {"en-US", "de-DE"}) {
        TestReportWindow report(Control::Absent);
        report.m_pszLanguageTag = pszTag;
        OversizedDatagrams oversized;
        // A zeroed address stands for a sender that could not be determined. It has to be put into
        // words in both languages and not printed as an address.
        oversized.Note(SOCKADDR_IN{});
        oversized.Report();
        EXPECT_NE(report.m_strReport.find(pszTag[0] == 'd'
                                              ? "1 Datagramm von einem unbekannten Absender war"
                                              : "1 datagram from an unknown sender was"),
                  std::string::npos)
            << report.m_strReport;
    }
}

// 42 devices against a table of 40 leave 2 unlisted. As 7 more datagrams were lost, any of them
// may have been a further device, so the count is only a lower bound: the warning says "at least"
// and the flag is set.
TEST_F(DeviceSearch, DroppedDatagramsMakeTheCountsLowerBounds) {
    for (int i = 0; i < 42; ++i) {
        m_net.Reply(static_cast<DWORD>(10 + i), "QAX,morva,ML-8,S" + std::to_string(10 + i));
    }
    m_net.m_nDropped = 7;
    m_info.SearchDevices();
    EXPECT_NE(m_report.m_strReport.find("WARNING: at least 2 more devices answered but are not "
                                        "listed: the list holds at most 40 devices; morva-find "
                                        "lists them all.\r\n"),
              std::string::npos);
    EXPECT_EQ(m_info.m_nUnlistedDevices, 2);
    EXPECT_TRUE(m_info.m_bUnlistedAtLeast);

    // With room in the table, lost datagrams may still be devices that are missing.
    m_net.Reply(10, "QAX,morva,ML-8,A1");
    // The drop count of 7 is still set on the network, but the table now holds a single device.
    // This second search must also bring the unlisted count of the first one back to 0.
    m_info.SearchDevices();
    // Skips the description of the device found and compares from the closing line to the end, so
    // nothing may follow the warning but its blank line.
    EXPECT_EQ(ReportAfterHeader().substr(ReportAfterHeader().find("... done.")),
              "... done.\r\n\r\nWARNING: 7 datagrams were lost because they came faster than "
              "they could be read: devices may be missing; search again.\r\n\r\n");
    EXPECT_EQ(m_info.m_nUnlistedDevices, 0);
}

TEST_F(DeviceSearch, MoreAddressesThanTheListHoldsAreReported) {
    m_net.m_interfaces.clear();
    // 65 is one more than the interface list holds. The search does not use a part of the list in
    // that case: it falls back to the limited broadcast, warns once and goes on to a normal end.
    for (int i = 0; i < 65; ++i) {
        m_net.m_interfaces.push_back(
            test::Interface(("10.77." + std::to_string(i) + ".1").c_str(), "255.255.255.0"));
    }
    m_info.SearchDevices();
    EXPECT_EQ(m_net.m_sentTo.size(), 1u);  // the limited broadcast alone
    EXPECT_EQ(ReportAfterHeader(),
              "WARNING: The computer has more IPv4 addresses than the interface list holds "
              "(64): the request went to 255.255.255.255 only, not to the broadcast address of "
              "each network.\r\n\r\n... done.\r\n");
    EXPECT_EQ(m_report.m_nWarnings, 1);
}

TEST_F(DeviceSearch, GermanReportEndsWithFertig) {
    m_report.m_pszLanguageTag = "de-DE";
    m_info.SearchDevices();
    const std::string& report = m_report.m_strReport;
    // 13 is the length of the closing line with its line break, so the report must end there,
    // without a warning after it.
    EXPECT_EQ(report.substr(report.size() - 13), "... fertig.\r\n");
}

// The report follows the order of arrival, B, A, C, while the table is sorted by serial number.
// The DNS name line appears only for the host name with a dot, whose first part becomes the host
// name: "b.lab" gives 'b'.
TEST_F(DeviceSearch, RepliesAreReportedAsTheyComeAndStoredBySerial) {
    m_net.Reply(100, "QAX,morva,ML-8,B,b.lab,1.0", "10.77.1.6");
    m_net.Reply(200, "QAX,morva,ML-8,A,a,1.0", "10.77.1.5");
    m_net.Reply(300, "QAX,morva,ML-8,C,c,1.0", "10.77.1.7", 5000);
    m_info.SearchDevices();

    EXPECT_EQ(Serials(), "A B C ");
    EXPECT_EQ(ReportAfterHeader(),
              "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.6\r\n  host name = 'b'\r\n"
              "  DNS name = 'b.lab'\r\n  serial number = B\r\n  firmware version = 1.0\r\n\r\n"
              "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n  host name = 'a'\r\n"
              "  serial number = A\r\n  firmware version = 1.0\r\n\r\n"
              "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.7\r\n  host name = 'c'\r\n"
              "  serial number = C\r\n  firmware version = 1.0\r\n\r\n"
              "... done.\r\n");
    // The table keeps the port the reply came from, in network byte order, so it is converted
    // before comparing. C is at index 2 after sorting.
    EXPECT_EQ(ws::ntohs(m_info.m_Devices[2].addrIPv4.sin_port), 5000);
}

// The third reply has the same serial number and address as the first two and differs only in its
// port, which is enough to make it a separate entry. The repeats still count as traffic: the wait
// runs from the last one, at 30.
TEST_F(DeviceSearch, RepeatIsStoredOnceAndAnotherPortIsAnotherDevice) {
    m_net.Reply(10, "QAX,morva,ML-8,A");  // heard through the limited broadcast
    m_net.Reply(20, "QAX,morva,ML-8,A");  // and through the directed one
    m_net.Reply(30, "QAX,morva,ML-8,A", "10.77.1.5", 9960);
    m_info.SearchDevices();
    EXPECT_EQ(m_info.m_nDevices, 2);
    EXPECT_EQ(m_net.m_dwNow - m_net.m_dwLastSend, 30u + 3900u);
}

TEST_F(DeviceSearch, DatagramTextEndsAtItsFirstZeroByte) {
    // The explicit length of 24 keeps the zero byte and the 7 characters behind it in the string;
    // without it the string would end at the zero byte. Read past that byte, the reply would have
    // the host name "hidden".
    m_net.Reply(10, std::string("QAX,morva,ML-8,A\0,hidden", 24));
    m_info.SearchDevices();
    // Stops the test when nothing was stored, as the next line reads the first entry.
    ASSERT_EQ(m_info.m_nDevices, 1);
    EXPECT_STREQ(m_info.m_Devices[0].szHostName, "");
}

TEST_F(DeviceSearch, FortyAreListedAndTheRestAreCountedOnce) {
    struct Case {
        int nDevices;
        const char* pszLanguageTag;
        const char* pszWarning;
    };
    // The literals are split after \xF6 because a hex escape takes in every hex digit that
    // follows, and the "c" of the next letters is one. The other escapes are followed by letters
    // that are not hex digits and need no split.
    const Case cases[] = {
        {45, "en-US",
         "WARNING: 5 more devices answered but are not listed: the list holds at most 40 "
         "devices; morva-find lists them all.\r\n"},
        {41, "en-US",
         "WARNING: 1 more device answered but is not listed: the list holds at most 40 "
         "devices; morva-find lists them all.\r\n"},
        {42, "de-DE",
         "WARNING: 2 weitere Ger\xE4te haben geantwortet, sind aber nicht aufgef\xFChrt: die "
         "Liste fasst h\xF6"
         "chstens 40 Ger\xE4te; morva-find f\xFChrt alle auf.\r\n"},
        {41, "de-DE",
         "WARNING: 1 weiteres Ger\xE4t hat geantwortet, ist aber nicht aufgef\xFChrt: die "
         "Liste fasst h\xF6"
         "chstens 40 Ger\xE4te; morva-find f\xFChrt alle auf.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nDevices << " devices, " << c.pszLanguageTag);
        m_report.m_pszLanguageTag = c.pszLanguageTag;
        // The serial numbers arrive in descending order. With 45 devices S44 to S05 fill the table
        // and S04 to S00 come too late, so the first 40 to answer are kept, not the 40 lowest.
        // Sorted, the table then ends with S44 at index 39.
        for (int i = 0; i < c.nDevices; ++i) {
            char szReply[64];
            std::snprintf(szReply, sizeof szReply, "QAX,morva,ML-8,S%02d", c.nDevices - 1 - i);
            char szFrom[32];  // each from its own address
            std::snprintf(szFrom, sizeof szFrom, "10.77.1.%d", 100 + c.nDevices - 1 - i);
            m_net.Reply(static_cast<DWORD>(10 + i), szReply, szFrom);
        }
        // Same serial number and address as the last reply of the loop, which found the table
        // full. Were repeats of unlisted devices counted, 45 devices would give 6 in the warning
        // and not 5.
        m_net.Reply(100, "QAX,morva,ML-8,S00", "10.77.1.100");  // an unlisted device again
        m_info.SearchDevices();

        EXPECT_EQ(m_info.m_nDevices, 40);
        char szLastSerial[16];
        std::snprintf(szLastSerial, sizeof szLastSerial, "S%02d", c.nDevices - 1);
        EXPECT_STREQ(m_info.m_Devices[39].szSerialNumber, szLastSerial);
        const std::string& report = m_report.m_strReport;
        EXPECT_NE(report.find(std::string("\r\n\r\n") + c.pszWarning + "\r\n"), std::string::npos)
            << report;
        // The window is shared by all cases and is not reset here, so this also shows that each
        // search begins its warning count anew.
        EXPECT_EQ(m_report.m_nWarnings, 1);
    }
}

// The window keeps the table of 40 and counts the rest exactly, however many; a search
// that lists every device (morva-find) lists them all, in the table's order, each
// described as it comes, and counts only what lies beyond the inventory's ceiling.
TEST(DeviceSearchBeyondTheTable, TheWindowCountsExactlyAndEveryDeviceIsListedWhenAsked) {
    const auto answer = [](FakeNetwork& net, int nDevices) {
        for (int i = 0; i < nDevices; ++i) {
            char szReply[64];
            std::snprintf(szReply, sizeof szReply, "QAX,morva,ML-8,S%04d", nDevices - 1 - i);
            char szFrom[32];
            std::snprintf(szFrom, sizeof szFrom, "10.77.%d.%d", 1 + i / 200, 1 + i % 200);
            net.Reply(static_cast<DWORD>(10 + i), szReply, szFrom);
            if (i % 7 == 0) {
                net.Reply(static_cast<DWORD>(10 + i), szReply, szFrom);  // heard twice
            }
        }
    };
    {
        SCOPED_TRACE("the window, 300 devices");
        FakeNetwork net;
        TestReportWindow report(Control::Absent);
        CDeviceInfo info;
        answer(net, 300);
        info.SearchDevices();
        EXPECT_EQ(info.m_nDevices, 40);
        // 300 devices less the 40 in the table. Nothing was dropped, so the number is exact and
        // the flag below stays false.
        EXPECT_EQ(info.m_nUnlistedDevices, 260);
        EXPECT_FALSE(info.m_bUnlistedAtLeast);
        EXPECT_NE(report.m_strReport.find("WARNING: 260 more devices answered but are not "
                                          "listed: the list holds at most 40 devices; morva-find "
                                          "lists them all."),
                  std::string::npos);
    }
    {
        SCOPED_TRACE("every device, 300");
        FakeNetwork net;
        TestReportWindow report(Control::Absent);
        CDeviceInfo info;
        SearchOptions options;
        options.bEveryDevice = true;
        answer(net, 300);
        info.SearchDevices(&options);
        EXPECT_EQ(info.m_nDevices, 40);  // the table as the window has it
        // Ends the test if devices are missing, because the first and last elements of the listing
        // are used below.
        ASSERT_EQ(info.m_inventory.Stored(), 300u);
        // With every device kept in the inventory none counts as unlisted, although the table
        // still ends at 40, and so there is no warning either.
        EXPECT_EQ(info.m_nUnlistedDevices, 0);
        EXPECT_EQ(report.m_nWarnings, 0) << report.m_strReport;
        // Counts the descriptions in the report: one for each device, with none for the 43 repeats
        // and none left out once the table is full.
        size_t nBlocks = 0;
        for (size_t n = report.m_strReport.find("Found morva"); n != std::string::npos;
             n = report.m_strReport.find("Found morva", n + 1)) {
            ++nBlocks;
        }
        EXPECT_EQ(nBlocks, 300u);
        const auto listing = info.m_inventory.Listing();
        // S0000 was the last to arrive and S0299 the first, so the listing is ordered by serial
        // number and not by arrival.
        EXPECT_STREQ(listing.front()->entry.szSerialNumber, "S0000");
        EXPECT_STREQ(listing.back()->entry.szSerialNumber, "S0299");
        EXPECT_EQ(listing.back()->arrival.bKnown, info.m_Arrivals[0].bKnown);
    }
}

// A burst that overflows the socket's queue: with every device listed, the search asks
// again while the system says it dropped datagrams, three more times at most, and warns
// only of what the last request lost.
TEST(DeviceSearchBeyondTheTable, LostDatagramsAreAskedForAgain) {
    // The readings are running totals, so the loss of one round is the difference from the reading
    // before. Readings 5, 9, 12, 20 mean losses of 5, 4, 3 and 8: the third repeat is announced
    // with 3, and the warning after the last round names 8. Readings 5, 5 mean that the second
    // round lost nothing, so no warning follows. Four rounds of two broadcasts make the 8
    // requests.
    const struct {
        const char* pszCase;
        bool bEveryDevice;
        std::deque<DWORD> readings;  // the system's drop count, each time it is read
        size_t nRequests;            // broadcasts sent: the search's two each round
        const char* pszAgain;        // the last "asks again" line, or null
        const char* pszWarning;      // or null
    } cases[] = {
        {"nothing lost", true, {0}, 2, nullptr, nullptr},
        {"lost once",
         true,
         {5, 5},
         4,
         "5 datagrams were lost because they came faster than they could be read: the search "
         "asks again (1 of at most 3).",
         nullptr},
        {"lost every time",
         true,
         {5, 9, 12, 20},
         8,
         "3 datagrams were lost because they came faster than they could be read: the search "
         "asks again (3 of at most 3).",
         "WARNING: 8 datagrams were lost because they came faster than they could be read: "
         "devices may be missing; search again."},
        {"the window asks once, as ever",
         false,
         {5},
         2,
         nullptr,
         "WARNING: 5 datagrams were lost because they came faster than they could be read: "
         "devices may be missing; search again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        FakeNetwork net;
        net.m_droppedReadings = c.readings;
        TestReportWindow report(Control::Absent);
        CDeviceInfo info;
        SearchOptions options;
        options.bEveryDevice = c.bEveryDevice;
        net.Reply(10, "QAX,morva,ML-8,A");
        info.SearchDevices(&options);
        EXPECT_EQ(net.m_sentTo.size(), c.nRequests);
        EXPECT_EQ(info.m_nDevices, 1);  // heard again, listed once
        const std::string& text = report.m_strReport;
        EXPECT_NE(text.find("... done."), std::string::npos);
        if (c.pszAgain != nullptr) {
            EXPECT_NE(text.find(c.pszAgain), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("asks again"), std::string::npos) << text;
        }
        // Compares two yes-or-no answers, so a case without an expected warning fails on any
        // warning at all. The lines that announce a repeat are not warnings.
        EXPECT_EQ(text.find("WARNING") != std::string::npos, c.pszWarning != nullptr) << text;
        if (c.pszWarning != nullptr) {
            EXPECT_NE(text.find(c.pszWarning), std::string::npos) << text;
        }
    }
}

TEST_F(DeviceSearch, VerboseNamesEveryDestination) {
    m_net.m_interfaces = {test::Interface("10.77.1.1", "255.255.255.0"),
                          test::Interface("10.77.2.1", "255.255.0.0")};
    m_net.m_broadcastInterfaces = {"eth0", "wlan0"};
    m_info.m_nVerbosity = 1;
    m_info.SearchDevices();
    // The limited broadcast leaves by every interface that can send, each named.
    EXPECT_EQ(ReportAfterHeader(),
              "IPv4 broadcast onto '255.255.255.255'.\r\n"
              "IPv4 broadcast out of interface 'eth0'.\r\n"
              "IPv4 broadcast out of interface 'wlan0'.\r\n\r\n"
              "IPv4 broadcast onto '10.77.1.255'.\r\n"
              "IPv4 broadcast onto '10.77.255.255'.\r\n\r\n"
              "... done.\r\n");
}

struct InterfaceCase {
    const char* pszName;
    std::vector<INTERFACE_INFO> interfaces;
    bool bQueryFails;
    std::vector<std::string> sentTo;
};

TEST(DeviceSearchInterfaces, DirectedBroadcastPerUsedInterface) {
    SOCKADDR_IN6 notIPv4{};
    INTERFACE_INFO ipv6 = test::Interface("10.77.9.1", "255.255.255.0");
    // Overwrites the whole address, family included, so the family has to be set after this copy.
    // The mask stays that of an ordinary interface, which leaves the family as the reason to pass
    // the entry over.
    std::memcpy(&ipv6.iiAddress, &notIPv4, sizeof ipv6.iiAddress);
    ipv6.iiAddress.AddressIn.sin_family = 23;

    const InterfaceCase cases[] = {
        {"loopback alone is used",
         {test::Interface("127.0.0.1", "255.0.0.0")},
         false,
         {"255.255.255.255", "127.255.255.255"}},
        {"loopback skipped beside others",
         {test::Interface("127.0.0.1", "255.0.0.0"), test::Interface("10.77.1.1", "255.255.255.0"),
          test::Interface("10.77.2.9", "255.255.255.252")},
         false,
         {"255.255.255.255", "10.77.1.255", "10.77.2.11"}},
        {"point-to-point /32",
         {test::Interface("10.77.3.3", "255.255.255.255")},
         false,
         {"255.255.255.255", "10.77.3.3"}},
        {"failed query: limited broadcast only",
         {test::Interface("10.77.1.1", "255.255.255.0")},
         true,
         {"255.255.255.255"}},
        {"other address family passed over",
         {ipv6, test::Interface("10.77.1.1", "255.255.255.0")},
         false,
         {"255.255.255.255", "10.77.1.255"}},
    };
    for (const InterfaceCase& c : cases) {
        FakeNetwork net;
        TestReportWindow report(Control::Absent);
        net.m_interfaces = c.interfaces;
        net.m_bInterfaceQueryFails = c.bQueryFails;
        CDeviceInfo info;
        info.SearchDevices();
        std::vector<std::string> sentTo;
        for (const std::string& sent : net.m_sentTo) {
            // Drops port and request text, as these cases are only about which addresses are
            // chosen and in what order.
            sentTo.push_back(sent.substr(0, sent.find(':')));
        }
        EXPECT_EQ(sentTo, c.sentTo) << c.pszName;
        // A failed interface query is no error for the search: the limited broadcast still goes
        // out.
        EXPECT_EQ(report.m_nErrors, 0) << c.pszName;
    }
}

struct FailureCase {
    const char* pszName;
    std::function<void(FakeNetwork&)> script;
    std::string reportAfterHeader;
    // Counts attempts, so the send that fails is included.
    size_t nSends;
};

TEST(DeviceSearchFailures, EachFailureEndsTheSearchWhereItShould) {
    // The reply behind this text has neither host name nor firmware version. The host name line is
    // then left out, while the firmware line is printed with nothing after the equals sign.
    const std::string kFound =
        "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n  serial number = A\r\n"
        "  firmware version = \r\n\r\n";
    // Sends are numbered from 0: failing number 2 gives three attempts, the limited broadcast and
    // one for each of two interfaces. A failure ends the search without the closing "done" line.
    // kLocation is wrapped in std::string where its left neighbour is a plain literal, since two
    // character pointers cannot be added.
    const FailureCase cases[] = {
        {"no socket", [](FakeNetwork& n) { n.m_nSocketError = 10024; },
         "ERROR: Could not create IPv4 socket\r\n\r\n" + std::string(kLocation), 0},
        {"first send aborted",
         [](FakeNetwork& n) { n.m_nFailSendNumber = 0, n.m_nSendError = 10053; },
         "ERROR: sendto(UDP) returned ABORTED.\r\n\r\n" + std::string(kLocation) +
             "  That is: the system aborted the socket's work; search again.\r\n",
         1},
        {"send reset", [](FakeNetwork& n) { n.m_nFailSendNumber = 0, n.m_nSendError = 10054; },
         "ERROR: sendto(UDP) returned RESET.\r\n\r\n" + std::string(kLocation), 1},
        {"send shut down", [](FakeNetwork& n) { n.m_nFailSendNumber = 0, n.m_nSendError = 10058; },
         "ERROR: sendto(UDP) returned SHUTDOWN.\r\n\r\n" + std::string(kLocation) +
             "  That is: the socket was shut down during the search; search again.\r\n",
         1},
        {"second interface's send refused",
         [](FakeNetwork& n) {
             // The second interface adds a third send, so number 2 is the one that fails after two
             // have gone out.
             n.m_interfaces.push_back(test::Interface("10.77.2.1", "255.255.255.0"));
             n.m_nFailSendNumber = 2, n.m_nSendError = 10013;
             n.Reply(10, "QAX,morva,ML-8,A");  // never collected: there is no wait
         },
         "ERROR: sendto(UDP) returned 10013.\r\n\r\n" + std::string(kLocation) +
             "  That is: the system refused it: a firewall rule, or a missing right, blocks UDP "
             "broadcasts; allow UDP to port 9959.\r\n",
         3},
        {"no interface up: the limited broadcast has no way out",
         [](FakeNetwork& n) { n.m_interfaces.clear(); },
         "ERROR: sendto(UDP) returned 10051.\r\n\r\n" + std::string(kLocation) +
             "  That is: no route to that network: is the cable in, is the adapter up, and does "
             "it have an address?\r\n",
         1},
        {"short send", [](FakeNetwork& n) { n.m_nShortSendNumber = 1; },
         "ERROR in sendto(): Sent 3 instead of 5 bytes.\r\n" + std::string(kLocation), 2},
        {"select fails after a device",
         [](FakeNetwork& n) {
             // The device comes 10 ms before the failure, so its description is already in the
             // report when the error is added behind it.
             n.Reply(10, "QAX,morva,ML-8,A");
             n.SelectError(20, 10050);
         },
         kFound + "ERROR: select(UDP) returned 10050.\r\n\r\n" + kLocation +
             "  That is: the network is down: check that the cable is in and the adapter is up, "
             "then search again.\r\n",
         2},
        {"longest datagram that fits",
         [](FakeNetwork& n) { n.Reply(10, "QAX,morva,ML-8,A,h," + std::string(1471 - 19, 'x')); },
         "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n  host name = 'h'\r\n"
         "  serial number = A\r\n  firmware version = " +
             std::string(39, 'x') + "\r\n\r\n... done.\r\n",
         2},
        {"receive aborted", [](FakeNetwork& n) { n.RecvError(10, 10053); },
         "ERROR: recvfrom(UDP) returned ABORTED.\r\n\r\n" + std::string(kLocation) +
             "  That is: the system aborted the socket's work; search again.\r\n",
         2},
        {"receive shut down", [](FakeNetwork& n) { n.RecvError(10, 10058); },
         "ERROR: recvfrom(UDP) returned SHUTDOWN.\r\n\r\n" + std::string(kLocation) +
             "  That is: the socket was shut down during the search; search again.\r\n",
         2},
        {"receive errors that are passed over",
         [](FakeNetwork& n) {
             // Three errors in a row and then a device: the search has to keep receiving after
             // each of them for the device to be found.
             n.RecvError(10, 10004);
             n.RecvError(20, 10022);
             n.RecvError(30, 10054);
             n.Reply(40, "QAX,morva,ML-8,A");
         },
         kFound + "... done.\r\n", 2},
    };
    for (const FailureCase& c : cases) {
        FakeNetwork net;
        TestReportWindow report(Control::Absent);
        c.script(net);
        CDeviceInfo info;
        info.SearchDevices();
        const std::string prefix = report.Banner() + kHeader;
        const std::string after = MaskLineNumbers(report.m_strReport.substr(prefix.size()));
        EXPECT_EQ(after, c.reportAfterHeader) << c.pszName;
        EXPECT_EQ(net.m_sentTo.size(), c.nSends) << c.pszName;
        // The only case without a send is the one that got no socket, so there is nothing to
        // close. In the others the socket must be closed, whichever way the search ended.
        EXPECT_EQ(net.m_bClosed, c.nSends > 0) << c.pszName;
    }
}

// The other tests mask the line number; this one checks it against the source text. The number
// must be that of the reporting call itself, so moving __LINE__ into a helper function would make
// this fail.
TEST(DeviceSearchFailures, LocationNamesTheLineThatDetectedTheFailure) {
    FakeNetwork net;
    TestReportWindow report(Control::Absent);
    net.m_nSocketError = 10024;
    CDeviceInfo info;
    info.SearchDevices();
    // Taken from the raw report, as masking would have replaced the digits.
    const int nLine = FirstLineNumber(report.m_strReport);

    std::ifstream source(MORVA_SOURCE_DIR "/discovery/DeviceInfo.cpp");
    std::string line;
    // Reads nLine lines, so that line ends up holding the one with that number. If no number was
    // found or the file did not open, line stays empty and the expectation fails.
    for (int i = 0; i < nLine && std::getline(source, line); ++i) {
    }
    EXPECT_NE(line.find("ReportErrorLine(Here(__LINE__), \"ERROR: Could not create"),
              std::string::npos)
        << "line " << nLine << ": " << line;
}

TEST(DeviceSearchWithoutReport, StillFillsTheTable) {
    FakeNetwork net;
    // Takes away the window that the search writes to. Finding devices, filling the table and
    // closing the socket must not depend on there being a report.
    g_AppGlobals.pReportWindow = nullptr;
    net.Reply(10, "QAX,morva,ML-8,A");
    net.m_nFailSendNumber = -1;
    CDeviceInfo info;
    info.SearchDevices();
    EXPECT_EQ(info.m_nDevices, 1);
    EXPECT_TRUE(net.m_bClosed);
}

}  // namespace
