// The open-device dialog's list lines and URLs, as a table of entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DeviceChoice.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"

namespace {

struct Entry {
    const char* pszHost = "";
    const char* pszIPv4 = "";
    const char* pszIPv6 = "";
    const char* pszDNS = "";
    const char* pszSerial = "";
};

// Passes the texts on by name because the order differs: the serial number is last in Entry but
// comes first in MakeEntry's argument.
DeviceEntry Make(const Entry& e) {
    return test::MakeEntry({.pszSerial = e.pszSerial,
                            .pszHost = e.pszHost,
                            .pszDNS = e.pszDNS,
                            .pszIPv4 = e.pszIPv4,
                            .pszIPv6 = e.pszIPv6});
}

// The serial number is left out when it equals the host field, ASCII case aside: "Logger7" with
// "LOGGER7" shows no "#". An empty serial beside "logger" differs, so the line ends in "# " with
// nothing after it. In the last row both are empty and therefore equal, which leaves the whole
// line empty.
TEST(DeviceListLine, PartsFollowTheEntry) {
    const struct {
        Entry entry;
        const char* pszLine;
    } cases[] = {
        {{"logger", "10.77.1.5", "", "", "A123"}, "logger  (10.77.1.5)  # A123"},
        {{"", "10.77.1.5", "", "", "A123"}, "  (10.77.1.5)  # A123"},  // no host field
        {{"Logger7", "10.77.1.5", "", "", "LOGGER7"}, "Logger7  (10.77.1.5)"},
        {{"logger", "10.77.1.5"}, "logger  (10.77.1.5)  # "},  // empty serial number
        {{"h", "10.77.1.5", "fe80::1", "", "S"}, "h  (10.77.1.5)  (fe80::1)  # S"},
        {{"@C1@.x", "", "", "", "@b"}, "@C1@.x  # @b"},  // shown literally later
        // ASCII letters alone fold, whatever the locale says of I and i or of umlauts.
        {{"logger-i1", "", "", "", "LOGGER-I1"}, "logger-i1"},
        {{"\xC4", "", "", "", "\xE4"}, "\xC4  # \xE4"},
        {{"[", "", "", "", "{"}, "[  # {"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceListLine(Make(c.entry)), c.pszLine);
    }
}

// A device that cannot be reached as things stand, or that shares its address, is marked
// at the end of its line: the list covers the report's warnings.
TEST(DeviceProblemMarks, NameWhatStandsInTheWay) {
    const struct {
        const char* pszCase;
        const char* pszAddress;  // heard on 10.77.1.0/24
        bool bShared;            // another device answered from the same address
        bool bGerman;
        const char* pszMarks;
    } cases[] = {
        {"on its network", "10.77.1.5", false, false, ""},
        {"other network", "192.168.0.5", false, false, " \x96 other network"},
        {"address shared", "10.77.1.5", true, false, " \x96 address shared"},
        {"both", "192.168.0.5", true, false, " \x96 other network \x96 address shared"},
        {"both, German", "192.168.0.5", true, true, " \x96 anderes Netz \x96 Adresse geteilt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        CDeviceInfo info;
        info.m_Devices[0] = test::MakeEntry({.pszSerial = "A1", .pszIPv4 = c.pszAddress});
        info.m_Devices[0].addrIPv4 = test::Address(c.pszAddress, 9959);
        const char* pszOther = c.bShared ? c.pszAddress : "10.77.1.6";
        info.m_Devices[1] = test::MakeEntry({.pszSerial = "B2", .pszIPv4 = pszOther});
        info.m_Devices[1].addrIPv4 = test::Address(pszOther, 9960);
        info.m_Arrivals[0] = {true, false, "eth0", 0x0A4D0100, 0xFFFFFF00};
        info.m_nDevices = 2;
        EXPECT_EQ(DeviceProblemMarks(info, 0, c.bGerman), c.pszMarks);
    }
}

// By name the DNS name goes before the host name, and an address is not used instead. A
// double-click tries IPv4, then IPv6, then the names. With no text to use the result is nullopt,
// not an empty URL.
TEST(DeviceUrl, EachWayTakesTheFirstTextItHas) {
    const DeviceEntry all = Make({"logger", "10.77.1.5", "", "logger.lab", "S"});
    EXPECT_EQ(DeviceUrl(all, OpenBy::Name), "http://logger.lab/");
    EXPECT_EQ(DeviceUrl(all, OpenBy::IPv4Address), "http://10.77.1.5/");
    EXPECT_EQ(DeviceUrl(all, OpenBy::DoubleClick), "http://10.77.1.5/");

    // A double-click takes the DNS name before the host name.
    const DeviceEntry names = Make({"logger", "", "", "logger.lab"});
    EXPECT_EQ(DeviceUrl(names, OpenBy::DoubleClick), "http://logger.lab/");

    const DeviceEntry hostOnly = Make({"logger"});
    EXPECT_EQ(DeviceUrl(hostOnly, OpenBy::Name), "http://logger/");
    EXPECT_EQ(DeviceUrl(hostOnly, OpenBy::IPv4Address), std::nullopt);
    EXPECT_EQ(DeviceUrl(hostOnly, OpenBy::DoubleClick), "http://logger/");

    const DeviceEntry ipv6Only = Make({"", "", "fe80::1", "x.lab"});
    // The IPv6 address wins over "x.lab" and stands in brackets, since its colons would otherwise
    // read as the start of a port.
    EXPECT_EQ(DeviceUrl(ipv6Only, OpenBy::DoubleClick), "http://[fe80::1]/");

    const DeviceEntry addressOnly = Make({"", "10.77.1.5"});
    EXPECT_EQ(DeviceUrl(addressOnly, OpenBy::Name), std::nullopt);
    EXPECT_EQ(DeviceUrl(addressOnly, OpenBy::DoubleClick), "http://10.77.1.5/");
    EXPECT_EQ(DeviceUrl(Make({}), OpenBy::DoubleClick), std::nullopt);
}

}  // namespace
