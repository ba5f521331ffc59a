// Why a listed device may not be reachable: it answered from outside the network of the
// interface it was heard on, or another device answered from its address.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "discovery/AddressConflict.h"
#include "discovery/DeviceInfo.h"
#include "platform/os/Readme.h"
#include "report/Report.h"
#include "support/FakeNetwork.h"
#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::FakeNetwork;
using test::TestReportWindow;

TEST(WhereHeard, EachDeviceKeepsItsInterfaceAndADeviceOutsideItsNetworkIsWarnedAbout) {
    const struct {
        const char* pszCase;
        const char* pszFrom;
        bool bHeard;   // the system said where the reply arrived
        bool bTarget;  // asked by --target, through a route
        const char* pszLanguageTag;
        // The German texts are Latin-1 bytes. A literal is split after an escape when the next
        // letter is a hex digit: in "\xDF" "erhalb" the e would otherwise be read as part of the
        // escape, and so would the b after \xFC. Keep the splits when editing the wording.
        const char* pszWarning;  // null: none
    } cases[] = {
        {"inside", "10.77.2.10", true, false, "en-US", nullptr},
        {"outside", "192.168.7.20", true, false, "en-US",
         "WARNING: This device's address 192.168.7.20 lies outside the network 10.77.2.0/24 of "
         "interface 'n2' it answered on: this computer cannot reach it as things stand. Give "
         "the device an address in 10.77.2.0/24, or give this computer an address in the "
         "device's network.\r\n"},
        {"outside, German", "192.168.7.20", true, false, "de-DE",
         "WARNING: Die Adresse 192.168.7.20 dieses Ger\xE4ts liegt au\xDF"
         "erhalb des Netzes 10.77.2.0/24 der Schnittstelle 'n2', \xFC"
         "ber die es geantwortet hat: dieser Computer kann es so nicht erreichen. Geben Sie "
         "dem Ger\xE4t eine Adresse in 10.77.2.0/24 oder diesem Computer eine Adresse im Netz "
         "des Ger\xE4ts.\r\n"},
        {"link-local", "169.254.3.4", true, false, "en-US",
         "WARNING: This device has no IPv4 address configured: its link-local address "
         "169.254.3.4 lies outside the network 10.77.2.0/24 of interface 'n2' it answered on: "
         "this computer cannot reach it as things stand. Give the device an address in "
         "10.77.2.0/24, or give this computer an address in the device's network.\r\n"},
        {"link-local, German", "169.254.3.4", true, false, "de-DE",
         "WARNING: Dieses Ger\xE4t hat keine IPv4-Adresse eingestellt: seine link-lokale "
         "Adresse 169.254.3.4 liegt au\xDF"
         "erhalb des Netzes 10.77.2.0/24 der Schnittstelle 'n2', \xFC"
         "ber die es geantwortet hat: dieser Computer kann es so nicht erreichen. Geben Sie "
         "dem Ger\xE4t eine Adresse in 10.77.2.0/24 oder diesem Computer eine Adresse im Netz "
         "des Ger\xE4ts.\r\n"},
        {"routed target", "192.168.7.20", true, true, "en-US", nullptr},
        {"arrival unknown", "192.168.7.20", false, false, "en-US", nullptr},
    };
    // Network, report and table are built anew for each row, so the warning count and entry 0
    // belong to that row alone. Neither the network nor the report is handed to SearchDevices, so
    // both have to exist before it is called.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        FakeNetwork net;
        TestReportWindow report{Control::Absent};
        report.m_pszLanguageTag = c.pszLanguageTag;
        CDeviceInfo info;
        SearchOptions options;
        std::string reason;
        // A target is reached through a route, so lying outside the interface's network says
        // nothing about whether it can be reached. The same sender and arrival as in the "outside"
        // row must then give no warning.
        if (c.bTarget) {
            ASSERT_TRUE(options.targets.Add(c.pszFrom, reason)) << reason;
        }
        // The reply's fields are separated by commas: manufacturer, product, model, serial number
        // and host name, here A1 and logger-a.
        net.Reply(100, "QAX,morva,ML-8,A1,logger-a", c.pszFrom);
        // Without this call the arrival stays unknown, and there is no network to compare the
        // sender with.
        if (c.bHeard) {
            net.HeardOn("n2", "10.77.2.1", "255.255.255.0");
        }
        info.SearchDevices(&options);

        // Fatal on failure, because entry 0 is read next and means nothing in an empty table.
        ASSERT_EQ(info.m_nDevices, 1);
        // m_Arrivals runs parallel to m_Devices: the same index gives a device and the place it
        // was heard.
        const DeviceArrival& arrival = info.m_Arrivals[0];
        // An unknown arrival leaves the interface name and the network text empty, so bKnown is
        // what tells it apart. The arrival is recorded for a routed target too, although no
        // warning follows.
        EXPECT_EQ(arrival.bKnown, c.bHeard);
        EXPECT_EQ(std::string(arrival.szInterface), c.bHeard ? "n2" : "");
        EXPECT_EQ(NetworkText(arrival), c.bHeard ? "10.77.2.0/24" : "");
        const std::string& text = report.m_strReport;
        if (c.pszWarning == nullptr) {
            // No warning of any kind may appear, not just none with this wording.
            EXPECT_EQ(report.m_nWarnings, 0) << text;
            continue;
        }
        // Exactly one: a link-local sender gets its own wording in place of the general one, not
        // in addition to it.
        EXPECT_EQ(report.m_nWarnings, 1) << text;
        // After the device's block, before the search's end.
        const size_t nWarning = text.find(c.pszWarning);
        // Fatal on failure, because npos is the largest size_t and would make the order checks
        // below meaningless.
        ASSERT_NE(nWarning, std::string::npos) << text;
        // The warning contains the address as well, but further in than its own start. The first
        // occurrence can therefore only come before nWarning if the device's block has already
        // shown it.
        EXPECT_LT(text.find(c.pszFrom), nWarning) << text;
        // The first letter of the tag picks the closing words, 'd' for "de-DE". The header's own
        // "..." is followed by a line end, so it is not mistaken for the end of the search.
        EXPECT_LT(nWarning, text.find("..." + std::string(c.pszLanguageTag[0] == 'd' ? " fertig."
                                                                                     : " done.")))
            << text;
    }
}

// Verbose: where each device was heard, in its block's indentation.
TEST(WhereHeard, VerboseSaysWhereEachDeviceWasHeard) {
    FakeNetwork net;
    TestReportWindow report{Control::Absent};
    CDeviceInfo info;
    // A table starts at verbosity 0, so it is raised before the search runs.
    info.m_nVerbosity = 1;
    net.Reply(100, "QAX,morva,ML-8,A1,logger-a", "10.77.2.10");
    net.HeardOn("n2", "10.77.2.1", "255.255.255.0");
    info.SearchDevices();
    // The line end and two spaces in front belong to the check: the text has to start a line of
    // its own at the block's indentation. The sender is inside the network, so this line does not
    // depend on a warning.
    EXPECT_NE(report.m_strReport.find("\r\n  heard on interface 'n2' (10.77.2.0/24)\r\n"),
              std::string::npos)
        << report.m_strReport;
}

// A conflict means one address with different serial numbers. The same serial number from two
// ports is one device answering twice, and different serial numbers on two addresses are simply
// two devices; neither is warned about.
TEST(AddressConflict, DevicesWithDifferentSerialsOnOneAddressAreWarnedAbout) {
    struct Sender {
        const char* pszSerial;
        const char* pszAddress;
        // Senders that share an address differ in their port, and each then gets an entry of its
        // own in the table, even when the serial number is the same.
        WORD nPort;
    };
    const struct {
        const char* pszCase;
        std::vector<Sender> senders;
        const char* pszLanguageTag;
        // Looked for as a part of the report, so a row may stop early, as the German one without a
        // serial number does.
        const char* pszWarning;     // null: none
        // Each serial number is followed by one space and taken raw from the table. An empty one
        // leaves just its space, hence " B2 ", and a line end stays in, although the warning's
        // text leaves it out.
        const char* pszConflicted;  // the serial numbers HasAddressConflict names
    } cases[] = {
        {"two",
         {{"A1", "10.77.1.10", 9959}, {"B2", "10.77.1.10", 9960}},
         "en-US",
         "WARNING: The devices A1 and B2 both answered from 10.77.1.10: an address conflict, so "
         "opening the page by that address may reach either of them. Give each device an "
         "address of its own.\r\n",
         "A1 B2 "},
        {"two, German",
         {{"A1", "10.77.1.10", 9959}, {"B2", "10.77.1.10", 9960}},
         "de-DE",
         "WARNING: Die Ger\xE4te A1 und B2 haben beide von 10.77.1.10 geantwortet: ein "
         "Adresskonflikt, das \xD6"
         "ffnen der Seite \xFC"
         "ber diese Adresse kann jedes von ihnen erreichen. Geben Sie jedem Ger\xE4t eine "
         "eigene Adresse.\r\n",
         "A1 B2 "},
        {"three, one elsewhere",
         {{"C3", "10.77.1.10", 9961},
          {"A1", "10.77.1.10", 9959},
          {"D4", "10.77.1.11", 9959},
          {"B2", "10.77.1.10", 9960}},
         "en-US",
         "WARNING: The devices A1, B2 and C3 all answered from 10.77.1.10: an address conflict, "
         "so opening the page by that address may reach any of them. Give each device an "
         "address of its own.\r\n",
         "A1 B2 C3 "},
        // Serial numbers that end their replies keep the line end in their field: the
        // warning stays one line all the same.
        {"replies ending in CR LF",
         {{"A1\r\n", "10.77.1.10", 9959}, {"B2\r\n", "10.77.1.10", 9960}},
         "en-US",
         "WARNING: The devices A1 and B2 both answered from 10.77.1.10: an address conflict, so "
         "opening the page by that address may reach either of them. Give each device an "
         "address of its own.\r\n",
         "A1\r\n B2\r\n "},
        {"one without a serial number",
         {{"", "10.77.1.10", 9959}, {"B2", "10.77.1.10", 9960}},
         "en-US",
         "WARNING: The devices (no serial number) and B2 both answered from 10.77.1.10: an "
         "address conflict, so opening the page by that address may reach either of them. Give "
         "each device an address of its own.\r\n",
         " B2 "},
        {"one without a serial number, German",
         {{"", "10.77.1.10", 9959}, {"B2", "10.77.1.10", 9960}},
         "de-DE",
         "WARNING: Die Ger\xE4te (ohne Seriennummer) und B2 haben beide von 10.77.1.10 "
         "geantwortet",
         " B2 "},
        {"one device from two ports",
         {{"A1", "10.77.1.10", 9959}, {"A1", "10.77.1.10", 9960}},
         "en-US",
         nullptr,
         ""},
        {"two addresses",
         {{"A1", "10.77.1.10", 9959}, {"B2", "10.77.1.11", 9959}},
         "en-US",
         nullptr,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        FakeNetwork net;
        TestReportWindow report{Control::Absent};
        report.m_pszLanguageTag = c.pszLanguageTag;
        CDeviceInfo info;
        // The serial number is the last field of these replies, so a CR LF at the end of the reply
        // lands in it.
        for (const Sender& sender : c.senders) {
            net.Reply(100, std::string("QAX,morva,ML-8,") + sender.pszSerial, sender.pszAddress,
                      sender.nPort);
        }
        info.SearchDevices();

        // One entry for each sender: repeated addresses or serial numbers are not merged. The loop
        // below relies on this count.
        ASSERT_EQ(info.m_nDevices, static_cast<int>(c.senders.size()));
        std::string conflicted;
        // The table is walked in index order, and the "three, one elsewhere" row expects "A1 B2 C3
        // " although the replies came as C3, A1, D4, B2. So the search has to leave the entries in
        // the order of their serial numbers, and D4, alone on its address, has to be passed over.
        for (int i = 0; i < info.m_nDevices; ++i) {
            if (HasAddressConflict(info, i)) {
                conflicted += std::string(info.m_Devices[i].szSerialNumber) + " ";
            }
        }
        EXPECT_EQ(conflicted, c.pszConflicted);
        const std::string& text = report.m_strReport;
        // One warning covers a whole address: three devices in conflict still count as 1. HeardOn
        // is not called here, so no warning about the network can add to the count.
        EXPECT_EQ(report.m_nWarnings, c.pszWarning != nullptr ? 1 : 0) << text;
        if (c.pszWarning != nullptr) {
            EXPECT_NE(text.find(c.pszWarning), std::string::npos) << text;
        }
    }
}

// However many answer from one address, the warning names it and its advice whole: it
// names eight serial numbers at the most and counts the rest.
TEST(AddressConflict, ManyOnOneAddressAreNamedAndCountedInOneWholeLine) {
    // Nine devices are all named, since the ninth takes the place that "1 more" would need. Of
    // 150, eight are named and 150 - 8 = 142 are counted.
    const struct {
        int nDevices;
        const char* pszLanguageTag;
        const char* pszWarning;
    } cases[] = {
        {9, "en-US",
         "WARNING: The devices S000, S001, S002, S003, S004, S005, S006, S007 and S008 all "
         "answered from 10.77.1.10: an address conflict, so opening the page by that address "
         "may reach any of them. Give each device an address of its own.\r\n"},
        {150, "en-US",
         "WARNING: The devices S000, S001, S002, S003, S004, S005, S006, S007 and 142 more all "
         "answered from 10.77.1.10: an address conflict, so opening the page by that address "
         "may reach any of them. Give each device an address of its own.\r\n"},
        {150, "de-DE",
         "WARNING: Die Ger\xE4te S000, S001, S002, S003, S004, S005, S006, S007 und 142 weitere "
         "haben alle von 10.77.1.10 geantwortet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nDevices);
        FakeNetwork net;
        TestReportWindow report{Control::Absent};
        report.m_pszLanguageTag = c.pszLanguageTag;
        for (int i = 0; i < c.nDevices; ++i) {
            char szSerial[16];
            // The zeros in front make the order of the text the order of the numbers, so S000 to
            // S007 are the first eight. Without them S10 would come before S2.
            std::snprintf(szSerial, sizeof szSerial, "S%03d", i);
            // Ports 10000 to 10149 give each sender its own, so that the devices on the one
            // address stay separate entries.
            net.Reply(100, std::string("QAX,morva,ML-8,") + szSerial, "10.77.1.10",
                      static_cast<WORD>(10000 + i));
        }
        CDeviceInfo info;
        SearchOptions options;
        options.bEveryDevice = true;
        info.SearchDevices(&options);
        EXPECT_NE(report.m_strReport.find(c.pszWarning), std::string::npos) << report.m_strReport;
        // One warning for the address, however many devices share it.
        EXPECT_EQ(report.m_nWarnings, 1);
    }
}

// Replies of devices outside the computer's networks that the system's reverse-path filter
// dropped: its count read before and after the search.
TEST(ReversePathDrops, ACountThatGrewDuringTheSearchIsWarnedAbout) {
    // The warning gives the difference of two readings, not the count itself: {7, 10} is 3
    // datagrams and {7, 8} is 1, which also switches the sentence to the singular. Equal readings
    // give none. Nor do an empty queue or a single reading, since there is then no pair to
    // subtract.
    const struct {
        const char* pszCase;
        std::deque<unsigned long long> readings;
        const char* pszLanguageTag;
        const char* pszWarning;  // null: none
    } cases[] = {
        {"no count kept", {}, "en-US", nullptr},
        {"none dropped", {7, 7}, "en-US", nullptr},
        {"one",
         {7, 8},
         "en-US",
         "WARNING: The system dropped 1 datagram during the search whose sender it does not "
         "reach through the interface it came by (reverse-path filter): this is how the reply "
         "of a device set up for another network is lost. See \"When nothing is found\" in the "
         "README ("},
        {"three",
         {7, 10},
         "en-US",
         "WARNING: The system dropped 3 datagrams during the search whose senders it does not "
         "reach through the interface they came by (reverse-path filter): this is how the "
         "reply of a device set up for another network is lost. See \"When nothing is found\" in "
         "the README ("},
        {"three, German",
         {7, 10},
         "de-DE",
         "WARNING: Das System hat w\xE4hrend der Suche 3 Datagramme verworfen, deren Absender "
         "es nicht \xFC"
         "ber die Schnittstelle erreicht, \xFC"
         "ber die sie kamen (Reverse-Path-Filter): so geht die Antwort eines Ger\xE4ts "
         "verloren, das f\xFCr ein anderes Netz eingestellt ist. Siehe \"When nothing is found\" "
         "im README ("},
        {"readable before only", {7}, "en-US", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        FakeNetwork net;
        // Has to be in place before the search, which takes its first reading at the start and its
        // second at the end.
        net.m_reversePathDrops = c.readings;
        TestReportWindow report{Control::Absent};
        // The tag also decides ReportInGerman() further down, so the expected ending is built in
        // the language of the row.
        report.m_pszLanguageTag = c.pszLanguageTag;
        CDeviceInfo info;
        info.SearchDevices();

        const std::string& text = report.m_strReport;
        EXPECT_EQ(report.m_nWarnings, c.pszWarning != nullptr ? 1 : 0) << text;
        if (c.pszWarning != nullptr) {
            // The warning ends with the README this build has, wherever it is.
            const std::string warning =
                std::string(c.pszWarning) + platform::ReadmePlace(ReportInGerman()) + ").\r\n";
            // The row's text stops at the opening bracket. The place of the README and the closing
            // bracket are added at run time, and the whole has to appear in one piece.
            EXPECT_NE(text.find(warning), std::string::npos) << text;
        }
        // Each reading taken is removed from the queue, so a remainder would mean that one of the
        // two was left out. With {7} the first reading takes the only value and the second finds
        // nothing.
        EXPECT_TRUE(net.m_reversePathDrops.empty()) << "read once before and once after";
    }
}

}  // namespace
