// The search header and the found-device block, in English and German.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "discovery/DeviceInfo.h"
#include "support/DeviceEntryTexts.h"
#include "support/TestReportWindow.h"

namespace {

using test::Control;
using test::TestReportWindow;

// The defaults let a row leave out its trailing fields: they become empty strings, never null
// pointers. A row is filled by position, so the order here must not change without changing the
// rows.
struct Fields {
    const char* pszIPv4 = "";
    const char* pszIPv6 = "";
    const char* pszHost = "";
    const char* pszDNS = "";
    const char* pszSerial = "";
    const char* pszFirmware = "";
};

// A morva ML-8 with the fields a case sets.
DeviceEntry MakeEntry(const Fields& f) {
    // The manufacturer is set but does not appear in any expected block, which names just product
    // and model.
    return test::MakeEntry({.pszManufacturer = "QAX",
                            .pszProduct = "morva",
                            .pszModel = "ML-8",
                            .pszSerial = f.pszSerial,
                            .pszHost = f.pszHost,
                            .pszDNS = f.pszDNS,
                            .pszFirmware = f.pszFirmware,
                            .pszIPv4 = f.pszIPv4,
                            .pszIPv6 = f.pszIPv6});
}

// The block that ReportFoundDevice writes after an empty report.
std::string BlockFor(const DeviceEntry& entry, const char* pszLanguageTag) {
    // Has to exist before ReportFoundDevice is called, which is given no window and writes to the
    // registered one.
    TestReportWindow report(Control::Absent, pszLanguageTag);
    // A new report window already holds the banner, which would otherwise stand in front of the
    // block.
    report.m_strReport.clear();
    CDeviceInfo info;
    info.ReportFoundDevice(entry);
    return report.m_strReport;
}

struct BlockCase {
    const char* pszName;
    Fields fields;
    const char* pszLanguageTag;
    const char* pszBlock;
};

TEST(ReportFoundDevice, WritesTheLinesItsFieldsCallFor) {
    const BlockCase cases[] = {
        {"all fields, English",
         {"10.77.1.5", "", "logger", "logger.lab.example", "A123", "2.1"},
         "en-US",
         "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n  host name = 'logger'\r\n"
         "  DNS name = 'logger.lab.example'\r\n  serial number = A123\r\n"
         "  firmware version = 2.1\r\n\r\n"},
        {"all fields, German",
         {"10.77.1.5", "", "logger", "logger.lab.example", "A123", "2.1"},
         "de-DE",
         "morva ML-8 Ger\xE4t gefunden\r\n  an IPv4 Adresse 10.77.1.5\r\n"
         "  Host-Name = 'logger'\r\n  DNS-Name = 'logger.lab.example'\r\n"
         "  Serien-Nummer = A123\r\n  Firmware-Version = 2.1\r\n\r\n"},
        {"host and DNS name empty, serial and firmware empty",
         {"10.77.1.5"},
         "en-US",
         "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n  serial number = \r\n"
         "  firmware version = \r\n\r\n"},
        {"host name equal to DNS name: DNS line only",
         {"", "", "same", "same"},
         "en-US",
         "Found morva ML-8 device\r\n  DNS name = 'same'\r\n  serial number = \r\n"
         "  firmware version = \r\n\r\n"},
        {"names differing in case: both lines",
         {"", "", "Same", "same"},
         "en-US",
         "Found morva ML-8 device\r\n  host name = 'Same'\r\n  DNS name = 'same'\r\n"
         "  serial number = \r\n  firmware version = \r\n\r\n"},
        {"empty host name with a DNS name",
         {"", "", "", ".example"},
         "en-US",
         "Found morva ML-8 device\r\n  host name = ''\r\n  DNS name = '.example'\r\n"
         "  serial number = \r\n  firmware version = \r\n\r\n"},
        {"IPv6 address, German",
         {"", "fe80::1", "h", "", "S", "F"},
         "de-DE",
         "morva ML-8 Ger\xE4t gefunden\r\n  an IPv6 Adresse fe80::1\r\n  Host-Name = 'h'\r\n"
         "  Serien-Nummer = S\r\n  Firmware-Version = F\r\n\r\n"},
        {"line ends and control characters inside device text cannot start a line",
         {"10.77.1.5", "", "h\r\nERROR: forged", "", "A1001\nWARNING: x\x1B[2J", "2.0\r\n"},
         "en-US",
         "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n"
         "  host name = 'h??ERROR: forged'\r\n  serial number = A1001?WARNING: x?[2J\r\n"
         "  firmware version = 2.0\r\n\r\n"},
        // A reply that ends with its line end leaves it in its last field: shown without
        // it, so no empty line comes into the block.
        {"the last field a serial number ending in CR LF",
         {"10.77.1.5", "", "", "", "A1\r\n"},
         "en-US",
         "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n  serial number = A1\r\n"
         "  firmware version = \r\n\r\n"},
        {"the last field a host name ending in LF",
         {"10.77.1.5", "", "h\n", "", "", ""},
         "en-US",
         "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n  host name = 'h'\r\n"
         "  serial number = \r\n  firmware version = \r\n\r\n"},
        {"tag that only looks German",
         {"", "", "h"},
         "DE-de",
         "Found morva ML-8 device\r\n  host name = 'h'\r\n  serial number = \r\n"
         "  firmware version = \r\n\r\n"},
    };
    for (const BlockCase& c : cases) {
        // Not fatal, so one wrong block does not hide the rows after it.
        EXPECT_EQ(BlockFor(MakeEntry(c.fields), c.pszLanguageTag), c.pszBlock) << c.pszName;
    }
}

// The limit covers the line end in front and the label, 16 characters together, so 1023 - 16 =
// 1007 characters of the name remain and the closing quote is lost. The next line starts with its
// own line end and is therefore not affected by the cut.
TEST(ReportFoundDevice, LongestDNSNameLineIsCutAt1023Characters) {
    const std::string dnsName = "h." + std::string(1025, 'd');  // 1027 characters
    const DeviceEntry entry = MakeEntry({"", "", "h", dnsName.c_str(), "S", "F"});
    // Built with the line end in front, because that counts towards the 1023 characters.
    const std::string fragment = "\r\n  DNS name = '" + dnsName + "'";
    EXPECT_EQ(BlockFor(entry, "en-US"),
              "Found morva ML-8 device\r\n  host name = 'h'" + fragment.substr(0, 1023) +
                  "\r\n  serial number = S\r\n  firmware version = F\r\n\r\n");
}

// Without devices the report ends after the header's line. The empty line that sets off the first
// block appears only when the table has entries, as the next test shows.
TEST(ReportSearchStart, EmptyTableGivesBannerAndHeader) {
    TestReportWindow english(Control::Absent, "en-US");
    CDeviceInfo info;
    info.ReportSearchStart();
    EXPECT_EQ(english.m_strReport,
              english.Banner() + "\r\nSearching morva devices (please wait) ...\r\n");

    // The English window still exists, but the header now has to go to this one, the latest to be
    // created. The English text is compared before this point.
    TestReportWindow german(Control::Absent, "de-DE");
    info.ReportSearchStart();
    EXPECT_EQ(german.m_strReport,
              "Dies ist morva-finder version 2.0.48 vom Dec 15 2026, 16:15:00\r\n\r\n"
              "Suche morva Ger\xE4te (bitte warten) ...\r\n");
}

// The header adds one empty line before the first block. After that each block ends with its own
// empty line, so nothing more is written between two of them.
TEST(ReportSearchStart, ListsTheTableWithOneEmptyLineBetweenBlocks) {
    TestReportWindow report;
    CDeviceInfo info;
    info.m_Devices[0] = MakeEntry({"10.77.1.5", "", "a", "", "A", "1"});
    info.m_Devices[1] = MakeEntry({"10.77.1.6", "", "b", "", "B", "2"});
    // Filling the entries does not count them: the report goes by m_nDevices, which has to match
    // the slots set above.
    info.m_nDevices = 2;
    info.ReportSearchStart();
    const std::string expected =
        report.Banner() + "\r\nSearching morva devices (please wait) ...\r\n\r\n" +
        "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.5\r\n  host name = 'a'\r\n"
        "  serial number = A\r\n  firmware version = 1\r\n\r\n"
        "Found morva ML-8 device\r\n  at IPv4 address 10.77.1.6\r\n  host name = 'b'\r\n"
        "  serial number = B\r\n  firmware version = 2\r\n\r\n";
    EXPECT_EQ(report.m_strReport, expected);
    // The window's edit control has to show the same text as the stored report.
    EXPECT_EQ(report.EditText(), expected);
}

// With no window registered the call has to return without writing and without using the null
// pointer. One device is in the table, so the listing of blocks is covered as well as the header.
TEST(ReportSearchStart, WithoutARegisteredWindowWritesNothing) {
    TestReportWindow unregistered(Control::Present);
    // Cleared only after the window is built, which has by then written its banner. Both the
    // stored text and the edit control must still hold just that.
    g_AppGlobals.pReportWindow = nullptr;
    CDeviceInfo info;
    info.m_Devices[0] = MakeEntry({"10.77.1.5"});
    info.m_nDevices = 1;
    info.ReportSearchStart();
    EXPECT_EQ(unregistered.m_strReport, unregistered.Banner());
    EXPECT_EQ(unregistered.EditText(), unregistered.Banner());
}

}  // namespace
