// What morva-find prints from device text: nothing that can drive a terminal, valid JSON
// and CSV.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ConsoleReport.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"
#include "support/Printed.h"

namespace {

// Compares, byte for byte, what the console report and the JSON and CSV printers make of device
// text in Windows-1252 that holds control characters, quotes and formulas. The helper here sends a
// report through ConsoleReport into a temporary file and reads it back. The printer tests fill a
// CDeviceInfo by hand instead of searching, turn it into a list with ListedDevices and give that
// to test::Printed. An entry and its arrival share an index, and m_nDevices says how many of them
// count.
std::string Printed(bool bUtf8, std::string_view report) {
    // Opened in binary mode, so line feeds reach the file unchanged on Windows too.
    FILE* pOut = std::tmpfile();
    {
        // The block ends the report's life before the file is measured and read.
        ConsoleReport console(pOut, bUtf8);
        console.Write(report);
        console.Finish();
    }
    std::string printed(static_cast<size_t>(std::ftell(pOut)), '\0');
    // C requires a reposition between writing to a stream and reading from it.
    std::rewind(pOut);
    printed.resize(std::fread(printed.data(), 1, printed.size(), pOut));
    std::fclose(pOut);
    return printed;
}

TEST(ConsoleReport, PrintsLinesWithLineFeedsAndNoControlCharacters) {
    // In Windows-1252 0xE4 is "ä", 0x9B is "›" and 0x81 is unassigned, so UTF-8 output shows the
    // last as U+FFFD. A CR LF pair becomes one line feed; the extra CR in "1\r\r\n" counts as a
    // control character and shows as "?".
    const std::string report =
        "Found morva ML-8 device\r\n  host name = 'a\x1B[2Jb\x07'\r\n  serial number = "
        "\xE4\x9B\x81\r\n"
        "  firmware version = 1\r\r\n\r\nopen";
    EXPECT_EQ(
        Printed(true, report),
        "Found morva ML-8 device\n  host name = 'a?[2Jb?'\n  serial number = \xC3\xA4\xE2\x80\xBA"
        "\xEF\xBF\xBD\n  firmware version = 1?\n\nopen");
    // Without UTF-8 the byte 0xE4 passes through, but 0x9B and 0x81 become "?": terminals may take
    // bytes from 0x80 to 0x9F as controls, and 0x9B starts a sequence just as ESC [ does.
    EXPECT_EQ(Printed(false, report),
              "Found morva ML-8 device\n  host name = 'a?[2Jb?'\n  serial number = \xE4??\n"
              "  firmware version = 1?\n\nopen");
}

TEST(JsonPrinter, EscapesDeviceTextAndConvertsItToUtf8) {
    CDeviceInfo info;
    DeviceEntry& device = info.m_Devices[0];
    device = test::MakeEntry({.pszManufacturer = "QAX",
                              .pszProduct = "morva",
                              .pszModel = "M\"\\\x01",
                              .pszSerial = "\xE4\x80\r\n",
                              .pszIPv4 = "10.77.1.5"});
    device.addrIPv4 = test::Address("10.77.1.5", 9959);
    // Heard on another network than its own: it cannot be reached as things stand.
    info.m_Arrivals[0] = {true, false, "LAN-Verbindung \xE4", 0x0A4D0200, 0xFFFFFF00};
    // Another device answered from the same address: both are in conflict.
    info.m_Devices[1] = test::MakeEntry({.pszSerial = "B2", .pszIPv4 = "10.77.1.5"});
    // Only the port differs from the first device, and both are still marked: a conflict goes by
    // the address alone.
    info.m_Devices[1].addrIPv4 = test::Address("10.77.1.5", 9960);
    info.m_nDevices = 2;
    EXPECT_EQ(test::Printed(OutputFormat::Json, ListedDevices(info, false)),
              "{\"schema_version\":1,\"devices\":[{\"manufacturer\":\"QAX\",\"product\":\"morva\","
              "\"model\":"
              "\"M\\\"\\\\\\u0001\",\"serial_number\":\"\xC3\xA4\xE2\x82\xAC\",\"host_name\":"
              "\"\",\"dns_name\":\"\",\"ipv4_address\":\"10.77.1.5\",\"source_port\":9959,"
              "\"firmware_version\":\"\",\"interface\":\"LAN-Verbindung \xC3\xA4\",\"network\":"
              "\"10.77.2.0/24\",\"reachable_network\":false,\"address_conflict\":true},"
              "{\"manufacturer\":\"\",\"product\":\"\",\"model\":\"\",\"serial_number\":\"B2\","
              "\"host_name\":\"\",\"dns_name\":\"\",\"ipv4_address\":\"10.77.1.5\",\"source_port\":"
              "9960,\"firmware_version\":\"\",\"interface\":\"\",\"network\":\"\","
              "\"reachable_network\":true,\"address_conflict\":true}],\"not_listed\":0,"
              "\"not_listed_at_least\":false,"
              "\"errors\":0,\"warnings\":0,\"messages\":[]}\n");
    // The entries stay in the array; the count alone empties the list.
    info.m_nDevices = 0;
    SearchRecord record;
    // A note is printed with the kind "verbose" and raises neither count. An empty location leaves
    // its key out altogether.
    record.Message({MessageKind::Note, "IPv4 broadcast onto '10.77.1.255'.", ""});
    record.Message({MessageKind::Error, "ERROR: select(UDP) returned 10050.", "in f() line 1"});
    record.Message({MessageKind::Warning,
                    "WARNING: Gr\xFC\xDF"
                    "e",
                    ""});
    record.DevicesLeftOut(3, true);
    EXPECT_EQ(test::Printed(OutputFormat::Json, ListedDevices(info, false), record),
              "{\"schema_version\":1,\"devices\":[],\"not_listed\":3,\"not_listed_at_least\":true,"
              "\"errors\":1,"
              "\"warnings\":1,\"messages\":["
              "{\"kind\":\"verbose\",\"text\":\"IPv4 broadcast onto '10.77.1.255'.\"},"
              "{\"kind\":\"error\",\"text\":\"ERROR: select(UDP) returned 10050.\","
              "\"location\":\"in f() line 1\"},"
              "{\"kind\":\"warning\",\"text\":\"WARNING: Gr\xC3\xBC\xC3\x9F"
              "e\"}]}\n");
}

// A --target search reaches devices behind routers: heard on an interface whose network
// is not theirs, which says nothing about whether their page can be reached.
TEST(Device, ReachableNetworkIsNotKnownForADeviceReachedThroughARoute) {
    const struct {
        const char* pszCase;
        bool bAskedByTarget;
        const char* pszAddress;
        const char* pszJson;
        const char* pszCsv;
    } cases[] = {
        {"target behind a router", true, "10.77.9.12", "\"reachable_network\":null", ",,false"},
        {"target on the interface's network", true, "10.77.1.12", "\"reachable_network\":true",
         ",true,false"},
        {"broadcast from outside the network", false, "10.77.9.12", "\"reachable_network\":false",
         ",false,false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        CDeviceInfo info;
        info.m_Devices[0] = test::MakeEntry({.pszSerial = "A1", .pszIPv4 = c.pszAddress});
        info.m_Devices[0].addrIPv4 = test::Address(c.pszAddress, 9959);
        info.m_Arrivals[0] = {true, c.bAskedByTarget, "eth0", 0x0A4D0100, 0xFFFFFF00};
        info.m_nDevices = 1;
        EXPECT_NE(test::Printed(OutputFormat::Json, ListedDevices(info, false)).find(c.pszJson),
                  std::string::npos);
        const std::string csv = test::Printed(OutputFormat::Csv, ListedDevices(info, false));
        // Compares the end of the only device row, with 2 for its CR LF. The leading comma of each
        // expected text makes sure that the field is matched from its start.
        EXPECT_EQ(csv.substr(csv.size() - std::strlen(c.pszCsv) - 2),
                  std::string(c.pszCsv) + "\r\n");
    }
}

TEST(CsvPrinter, QuotesWhatNeedsItAndKeepsFormulasFromSpreadsheets) {
    CDeviceInfo info;
    // The apostrophe is put in before quoting is decided: "-2,3" first becomes '-2,3 and is then
    // quoted for its comma, so the apostrophe stands inside the quotes.
    const struct {
        const char* pszHostName;
        const char* pszField;  // as the row shows it
    } cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        // A device's line end closing its last field goes; any other control character
        // shows as "?", as in the report, so no field spans lines.
        {"4.0\r\n", "4.0"},
        {"two\r\nlines", "two??lines"},
        {"tab\there\n", "tab?here"},
        {"=HYPERLINK(1)", "'=HYPERLINK(1)"},
        {"+1", "'+1"},
        {"-2,3", "\"'-2,3\""},
        {"@SUM", "'@SUM"},
        {"\xE4", "\xC3\xA4"},  // Windows-1252 in, UTF-8 out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszHostName);
        DeviceEntry& device = info.m_Devices[0];
        // Assigns the whole entry, so nothing of the previous host name is left over.
        device = test::MakeEntry({.pszManufacturer = "QAX",
                                  .pszProduct = "morva",
                                  .pszModel = "ML-8",
                                  .pszSerial = "A1",
                                  .pszHost = c.pszHostName,
                                  .pszIPv4 = "10.77.9.12"});
        device.addrIPv4 = test::Address("10.77.9.12", 9959);
        info.m_Arrivals[0] = {true, false, "eth0", 0x0A4D0900, 0xFFFFFF00};
        info.m_nDevices = 1;
        EXPECT_EQ(test::Printed(OutputFormat::Csv, ListedDevices(info, false)),
                  std::string("manufacturer,product,model,serial_number,host_name,dns_name,"
                              "ipv4_address,source_port,firmware_version,interface,network,"
                              "reachable_network,address_conflict\r\n"
                              "QAX,morva,ML-8,A1,") +
                      c.pszField + ",,10.77.9.12,9959,,eth0,10.77.9.0/24,true,false\r\n");
    }
    // With no devices the header row is still printed.
    info.m_nDevices = 0;
    EXPECT_EQ(test::Printed(OutputFormat::Csv, ListedDevices(info, false)),
              "manufacturer,product,model,serial_number,host_name,dns_name,ipv4_address,"
              "source_port,firmware_version,interface,network,reachable_network,"
              "address_conflict\r\n");
}

}  // namespace
