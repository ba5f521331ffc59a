// --baseline: the saved lists it reads (JSON and CSV as morva-find writes them, and as a
// hand or a spreadsheet leaves them), the files it refuses and why, and the comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Baseline.h"
#include "BaselineReader.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"
#include "support/Printed.h"
#include "support/TestReportWindow.h"

namespace {

std::string Serials(const std::vector<Device>& devices) {
    std::string serials;
    for (const Device& device : devices) {
        serials += device.serialNumber + "@" + device.ipv4Address + "[" + device.label + "] ";
    }
    return serials;
}

// Latin-1 text as UTF-16 with the little-endian byte order mark, as Windows saves
// "Unicode text".
std::string Utf16Le(std::string_view latin1) {
    // The byte order mark FF FE comes first, then each character as two bytes, low byte first.
    // This works because a Latin-1 character has the same number in Unicode, below 0x100: 0xFC
    // becomes FC 00. Text outside Latin-1 would need a real conversion.
    std::string bytes = "\xFF\xFE";
    for (const char c : latin1) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Each case goes through ReadBaseline and is compared as Serials writes it. The expected texts fix
// some rules: devices under "missing" follow those under "devices", a blank CSV line makes no
// device, a row may end before its last column (B2 has no address), and the apostrophe before
// "=B2" is not part of the serial number.
TEST(ReadBaseline, TakesJsonAndCsvAsWrittenAndAsEdited) {
    const struct {
        const char* pszCase;
        // A std::string and not a char pointer, since the UTF-16 case has a zero byte after each
        // character and a pointer would end the text at the first of them.
        std::string bytes;
        const char* pszDevices;
    } cases[] = {
        {"--json, with keys it does not know",
         R"({"devices":[{"serial_number":"A1","ipv4_address":"10.77.1.5","model":"ML-8",)"
         R"("source_port":9959,"reachable_network":null,"extra":[1,2]}],"not_listed":0})",
         "A1@10.77.1.5[] "},
        {"--json with labels and the missing ones of an earlier comparison",
         R"({"devices":[{"serial_number":"A1","label":"Halle 3, Linie 2"}],)"
         R"("missing":[{"serial_number":"C3","ipv4_address":"10.77.2.10","baseline":"missing"}]})",
         "A1@[Halle 3, Linie 2] C3@10.77.2.10[] "},
        {"--csv", "manufacturer,serial_number,ipv4_address,host_name\r\nQAX,A1,10.77.1.5,a\r\n",
         "A1@10.77.1.5[] "},
        {"a spreadsheet's: byte order mark, quotes, LF, a label column, a short row",
         "\xEF\xBB\xBFlabel,serial_number,ipv4_address,model\n"
         "\"Halle 3, Linie 2\",A1,10.77.1.5,\"ML \"\"8\"\"\"\n"
         "\n"
         "Lager,'=B2\n",
         "A1@10.77.1.5[Halle 3, Linie 2] =B2@[Lager] "},
        {"a device without serial number", "serial_number,ipv4_address\r\n,10.77.1.9\r\n",
         "@10.77.1.9[] "},
        // As spreadsheets save a list in Germany, and as "Unicode text": each read as the
        // UTF-8 file with commas is.
        {"UTF-8 with commas",
         "serial_number,ipv4_address,label\r\nA1,10.77.1.5,B\xC3\xBCro Ma\xC3\x9F\r\n",
         "A1@10.77.1.5[B\xC3\xBCro Ma\xC3\x9F] "},
        {"semicolons, Windows-1252, CR LF",
         "serial_number;ipv4_address;label\r\nA1;10.77.1.5;\"B\xFCro Ma\xDF\"\r\n",
         "A1@10.77.1.5[B\xC3\xBCro Ma\xC3\x9F] "},
        {"UTF-16 with tabs",
         Utf16Le("serial_number\tipv4_address\tlabel\r\nA1\t10.77.1.5\tB\xFCro Ma\xDF\r\n"),
         "A1@10.77.1.5[B\xC3\xBCro Ma\xC3\x9F] "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        std::vector<Device> devices;
        std::string error;
        // ASSERT ends the whole test at the first list that is refused, because the devices of a
        // failed read are not worth comparing; the cases after it do not run then.
        ASSERT_TRUE(ReadBaseline(c.bytes, devices, error)) << error;
        EXPECT_EQ(Serials(devices), c.pszDevices);
    }
}

TEST(ReadBaseline, SaysWhatIsWrongAndWhere) {
    // One character over the limit of 39. The parentheses matter: with braces this would be a text
    // of two characters, the one numbered 40 and an 'S'.
    const std::string kLong(40, 'S');
    const struct {
        // Filled from a literal, this ends at the literal's first zero byte. The UTF-16 case
        // therefore holds three bytes, FF FE and 's', which is the odd number its message names. A
        // case that needs a zero byte inside has to be built with a length, as Utf16Le does.
        std::string bytes;
        const char* pszError;
    } cases[] = {
        {"", "empty: neither JSON nor CSV"},
        {"just some text\n", "line 1: neither JSON nor CSV with a serial_number column"},
        {R"({"devices":[{"serial_number":"A1"})",
         "line 1, column 35: not JSON (unexpected end of input"},
        {R"({"devices":[{"serial_number":"A1"},]})", "line 1, column 36: not JSON (unexpected ']'"},
        // As an editor counts: lines, and characters (not bytes) in the line.
        {"{\"devices\":[\n  {\"label\":\"B\xC3\xBCro\"},\n  17 ]}", "devices[1]: not an object"},
        {"{\"devices\":[\n  {\"label\":\"B\xC3\xBCro\"}\n  {}]}",
         "line 3, column 3: not JSON (unexpected '{'"},
        {R"({"devices":{}})", "not a device list: a JSON object with a \"devices\" array"},
        {R"([{"serial_number":"A1"}])", "not a device list"},
        {R"({"devices":[17]})", "devices[0]: not an object"},
        {R"({"devices":[{"serial_number":7}]})", "devices[0]: serial_number is not a text"},
        {R"({"devices":[{"serial_number":"A1"},{"serial_number":"A1"}]})",
         "devices[1]: serial number A1 is there twice"},
        {"serial_number\r\nA1\r\nB2\r\nA1\r\n", "line 4: serial number A1 is there twice"},
        {"serial_number,ipv4_address\r\n,10.77.1.9\r\n,10.77.1.9\r\n",
         "line 3: address 10.77.1.9 is there twice"},
        // JSON is UTF-8; a CSV that is not is Windows-1252, whose bytes are each a
        // character: 157 bytes of 0x80 are 157 euro signs, not none.
        {"{\"devices\":[{\"serial_number\":\"\xC0\x80\"}]}", "line 1, column 31: not JSON"},
        {"serial_number\r\n" + std::string(157, '\x80') + "\r\n",
         "line 2: serial_number is longer than 39 characters"},
        {R"({"devices":[{"label":"a\u00e4"},{"serial_number":"\ud800"}]})",
         "line 1, column 57: not JSON"},
        {"\xFF\xFEs\x00"
         "e",
         "not UTF-16 text: an odd number of bytes"},
        {"Seriennummer;Bezeichnung\r\nA1;Halle 3\r\n",
         "line 1: neither JSON nor CSV with a serial_number column, as morva-find --json or "
         "--csv writes: the first line names 'Seriennummer', 'Bezeichnung' (separated by ';')"},
        {"serial_number|label\nA1|x\n",
         "line 1: neither JSON nor CSV with a serial_number column, as morva-find --json or "
         "--csv writes: the first line is 'serial_number|label' (separated by '|'?)"},
        {R"({"missing":{},"devices":[]})", "\"missing\" is not an array"},
        {R"({"devices":[{"serial_number":{"a":1}}]})", "devices[0]: serial_number is not a text"},
        {"serial_number\r\n" + kLong + "\r\n",
         "line 2: serial_number is longer than 39 characters"},
        {"serial_number,label\r\n\"A1,x\r\n", "line 2: a quoted field has no end"},
        {"serial_number\r\n\"A1\"x\r\n", "line 2: text after a quoted field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<Device> devices;
        std::string error;
        // EXPECT and not ASSERT, so that one wrong case does not hide the others. What is left in
        // devices after a refusal is not checked.
        EXPECT_FALSE(ReadBaseline(c.bytes, devices, error));
        // Only the beginning of the message is compared, as far as the expected text goes, so a
        // case can stop before the JSON parser's own wording, as after "(unexpected ']'". A
        // message shorter than expected still fails, since substr then returns all of it.
        EXPECT_EQ(error.substr(0, std::string(c.pszError).size()), c.pszError) << error;
    }
}

// Owns what a ListedDevice only points to, so a Listed has to outlive, and stay in place for,
// every ListedDevice made from it.
struct Listed {
    DeviceEntry entry;
    DeviceArrival arrival;
};

// Model ML-8, host "h" and firmware 2.0 are the values that the lists below give for an unchanged
// device, so a test varies just the address or the firmware it is about. Changing a default here
// turns "same" devices into "changed" ones.
Listed ListedAt(const char* pszSerial, const char* pszAddress, const char* pszFirmware = "2.0") {
    Listed listed{test::MakeEntry({.pszManufacturer = "QAX",
                                   .pszProduct = "morva",
                                   .pszModel = "ML-8",
                                   .pszSerial = pszSerial,
                                   .pszHost = "h",
                                   .pszFirmware = pszFirmware,
                                   .pszIPv4 = pszAddress}),
                  {}};
    // The address is in the entry twice, as text and in addrIPv4, here with port 9959. Both come
    // from pszAddress so that they cannot disagree.
    listed.entry.addrIPv4 = test::Address(pszAddress, 9959);
    return listed;
}

// One device for each outcome: S1 agrees in all that the list names, S2 answers at .20 instead of
// .2, S3 has firmware 2.0 instead of 1.9, S5 is not in the list, S4 is only in the list, and the
// one without a serial number is found by 10.77.1.9.
TEST(CompareWithBaseline, EachDeviceGetsItsStatusAndTheRestAreMissing) {
    std::vector<Device> baseline;
    std::string error;
    ASSERT_TRUE(
        ReadBaseline("serial_number,ipv4_address,model,host_name,firmware_version,label\n"
                     "S1,10.77.1.1,ML-8,h,2.0,Halle 1\n"     // the same
                     "S2,10.77.1.2,ML-8,h,2.0,Halle 2\n"     // moved
                     "S3,10.77.1.3,ML-8,h,1.9,\n"            // new firmware
                     "S4,10.77.1.4,ML-8,h,2.0,Lager\n"       // does not answer
                     ",10.77.1.9,ML-8,h,2.0,ohne Nummer\n",  // by its address
                     baseline, error))
        << error;
    const std::vector<Listed> listed = {ListedAt("S1", "10.77.1.1"), ListedAt("S2", "10.77.1.20"),
                                        ListedAt("S3", "10.77.1.3"), ListedAt("S5", "10.77.1.5"),
                                        ListedAt("", "10.77.1.9")};
    std::vector<ListedDevice> devices;
    // By reference, because the pointers taken here must lead to the elements of listed; a copy
    // would be gone after each round. For the same reason listed must not grow from here on.
    for (const Listed& device : listed) {
        devices.push_back({&device.entry, &device.arrival, false});
    }
    const BaselineComparison comparison = CompareWithBaseline(devices, baseline);
    ASSERT_EQ(comparison.listed.size(), 5u);
    std::string statuses;
    for (const BaselineMatch& match : comparison.listed) {
        statuses += std::string(BaselineStatusName(match.status)) + " ";
    }
    // The statuses stand in the order of the devices passed in, not in that of the list.
    EXPECT_EQ(statuses, "same moved changed new same ");
    // S3 differs from its row in the firmware alone, so a second change would mean that a field
    // equal on both sides, or one the list does not name, was reported.
    ASSERT_EQ(comparison.listed[2].changes.size(), 1u);
    EXPECT_STREQ(comparison.listed[2].changes[0].pField->pszName, "firmware_version");
    EXPECT_EQ(comparison.listed[2].changes[0].before, "1.9");
    ASSERT_EQ(comparison.missing.size(), 1u);
    EXPECT_EQ(comparison.missing[0]->label, "Lager");
    EXPECT_TRUE(comparison.Differs());

    // JSON and CSV carry the status, the label and the missing device.
    const std::string json =
        test::Printed(OutputFormat::Json, devices, SearchRecord(), nullptr, &comparison);
    EXPECT_NE(json.find("\"baseline\":\"moved\",\"label\":\"Halle 2\""), std::string::npos) << json;
    // The missing device begins with its model: the list has no manufacturer column, and JSON
    // leaves out a key whose value is not known.
    EXPECT_NE(json.find("\"missing\":[{\"model\":\"ML-8\",\"serial_number\":\"S4\""),
              std::string::npos)
        << json;
    // The closing "}]" right after S4's status shows that it is the last one in the array and has
    // no "previous".
    EXPECT_NE(json.find("\"label\":\"Lager\",\"baseline\":\"missing\"}]"), std::string::npos);
    const std::string csv =
        test::Printed(OutputFormat::Csv, devices, SearchRecord(), nullptr, &comparison);
    EXPECT_NE(csv.find("address_conflict,baseline,label,previous\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",false,same,Halle 1,\r\n"), std::string::npos) << csv;
    // The last column gives the old value as field=value: S2's former address here, while the new
    // one is in the row's own address column.
    EXPECT_NE(csv.find(",false,moved,Halle 2,ipv4_address=10.77.1.2\r\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find(",false,changed,,firmware_version=1.9\r\n"), std::string::npos) << csv;
    // Unlike JSON, CSV keeps a place for each column, so what the list does not name about S4
    // becomes empty cells. The comma at the end is the empty "previous".
    EXPECT_NE(csv.find(",,ML-8,S4,h,,10.77.1.4,,2.0,,,,,missing,Lager,\r\n"), std::string::npos)
        << csv;
    // JSON says what a moved or changed device had, as the watch's previous does, and
    // gives every device its label, empty where the list has none.
    EXPECT_NE(json.find("\"baseline\":\"moved\",\"label\":\"Halle 2\",\"previous\":{"
                        "\"ipv4_address\":\"10.77.1.2\"}}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"baseline\":\"changed\",\"label\":\"\",\"previous\":{"
                        "\"firmware_version\":\"1.9\"}}"),
              std::string::npos)
        << json;
    // The brace straight after the label shows that a new device gets no "previous" at all, not an
    // empty one.
    EXPECT_NE(json.find("\"baseline\":\"new\",\"label\":\"\"}"), std::string::npos) << json;

    // The same list against itself differs in nothing.
    const std::vector<Device> same(baseline.begin(), baseline.begin() + 1);
    // The list is cut to its first row, S1, to match the one device passed in. With the whole
    // list, the other four rows would count as missing.
    EXPECT_FALSE(CompareWithBaseline({devices[0]}, same).Differs());

    // The report: a line for each difference, then the count.
    test::TestReportWindow report(test::Control::Absent);
    // The text goes into the window registered last, so report has to exist before this call, and
    // the returned text is of no use here. The counts add up to the five devices found (2 same, 1
    // new, 1 moved, 1 changed) and the one missing.
    test::Printed(OutputFormat::Text, devices, SearchRecord(), nullptr, &comparison);
    EXPECT_NE(report.m_strReport.find("  moved: S2 (Halle 2) from 10.77.1.2 to 10.77.1.20\r\n"
                                      "  changed: S3: firmware 1.9 -> 2.0\r\n"
                                      "  new: S5 at 10.77.1.5\r\n"
                                      "  missing: S4 (Lager), last at 10.77.1.4\r\n"
                                      "Against list.csv: 2 same, 1 new, 1 moved, 1 changed, 1 "
                                      "missing.\r\n"),
              std::string::npos)
        << report.m_strReport;

    // In German, each field's German word and the count in the singular where it is one.
    test::TestReportWindow german(test::Control::Absent);
    // Set after the window is built and before printing: the language is taken when the lines are
    // written. This window has also replaced the first one as the registered report, so
    // report.m_strReport gets nothing more.
    german.m_pszLanguageTag = "de-DE";
    test::Printed(OutputFormat::Text, devices, SearchRecord(), nullptr, &comparison);
    EXPECT_NE(german.m_strReport.find("  ge\xE4ndert: S3: Firmware 1.9 -> 2.0\r\n"),
              std::string::npos)
        << german.m_strReport;
    EXPECT_NE(german.m_strReport.find("Verglichen mit list.csv: 2 gleich, 1 neu, 1 umgezogen, 1 "
                                      "ge\xE4ndert, 1 fehlt.\r\n"),
              std::string::npos)
        << german.m_strReport;
}

// --site: every output names the site, escaped as its format escapes a device's text, so
// that the lists of many sites merge.
TEST(Site, EveryOutputNamesItAsItsFormatEscapesText) {
    // Holds what the formats treat differently: quotes, a backslash and a letter outside ASCII.
    // The literal is split before the "d" because d is a hexadecimal digit and would otherwise be
    // read as part of the escape \xBC.
    const std::string site =
        "Halle \"3\" \\ S\xC3\xBC"
        "d";
    std::vector<Device> baseline;
    std::string error;
    // S1 answers and S9 does not, so the output has both a found and a missing device, and the
    // site can be checked on each.
    ASSERT_TRUE(ReadBaseline("serial_number,label\nS1,Presse\nS9,Lager\n", baseline, error));
    const Listed one = ListedAt("S1", "10.77.1.1");
    const std::vector<ListedDevice> devices = {{&one.entry, &one.arrival, false}};
    const BaselineComparison comparison = CompareWithBaseline(devices, baseline);

    const nlohmann::json json = nlohmann::json::parse(test::Printed(
        OutputFormat::Json, devices, SearchRecord(), nullptr, &comparison, nullptr, site));
    // The output has been parsed, which undoes the escaping, so the plain site is the right thing
    // to compare with. Wrong escaping would fail in the parser or give another text here.
    EXPECT_EQ(json.at("site"), site);
    EXPECT_EQ(json.at("devices").at(0).at("site"), site);
    EXPECT_EQ(json.at("missing").at(0).at("site"), site);

    const std::string csv = test::Printed(OutputFormat::Csv, devices, SearchRecord(), nullptr,
                                          &comparison, nullptr, site);
    // The cell as CSV must have it: put in quotes, each inner quote doubled, the backslash left
    // alone. The comma that ends the cell is included, so the searches below go on with the next
    // column.
    const std::string cell =
        "\"Halle \"\"3\"\" \\ S\xC3\xBC"
        "d\",";
    // rfind with position 0 looks at the very beginning only, so this asks whether the text starts
    // with the site column.
    EXPECT_EQ(csv.rfind("site,manufacturer,", 0), 0u) << csv;
    EXPECT_NE(csv.find("\r\n" + cell + "QAX,"), std::string::npos) << csv;
    // The missing device's row: after the site come three empty cells, as the list names only
    // serial number and label, and then S9.
    EXPECT_NE(csv.find("\r\n" + cell + ",,,S9,"), std::string::npos) << csv;

    test::TestReportWindow report(test::Control::Absent);
    test::Printed(OutputFormat::Text, devices, SearchRecord(), nullptr, nullptr, nullptr, site);
    // The report holds Windows-1252, so the two UTF-8 bytes C3 BC of the site are the single byte
    // FC here. Quotes and backslash stand as they are.
    EXPECT_NE(report.m_strReport.find("1 device found at site Halle \"3\" \\ S\xFC"
                                      "d in "),
              std::string::npos)
        << report.m_strReport;

    // A watch's lines: JSON Lines, CSV rows and text.
    DeviceWatch watch;
    for (const OutputFormat format : {OutputFormat::Json, OutputFormat::Csv, OutputFormat::Text}) {
        std::string lines;
        const auto pPrinter = MakePrinter(
            format, [&lines](std::string_view text) { lines += text; }, nullptr, true, site);
        // baseline[1] is S9. The event and the message below are printed by the same printer,
        // since both kinds of line have to carry the site.
        pPrinter->PrintWatchEvent("T", {WatchEvent::Kind::Gone, baseline[1], {}});
        pPrinter->PrintWatchMessage("T", {WatchMessage::Kind::Warning, "WARNING: w"});
        std::istringstream rows(lines);
        // Split at LF, so a row ending in CR LF keeps its CR. That does no harm: the JSON parser
        // takes it as white space, and the other two checks look at the beginning of the row only.
        for (std::string row; std::getline(rows, row);) {
            if (format == OutputFormat::Json) {
                EXPECT_EQ(nlohmann::json::parse(row).at("site"), site);
            } else if (format == OutputFormat::Csv) {
                // Applies to each row, so a heading row among the watch's lines would fail here.
                EXPECT_EQ(row.rfind(cell + "T,", 0), 0u) << row;
            } else {
                // A watch's text lines go to the output function and not into the report, and they
                // carry the site in UTF-8 as given, without escaping.
                EXPECT_EQ(row.rfind("T [" + site + "] ", 0), 0u) << row;
            }
        }
    }
}

// A label is kept as the list has it, in JSON and CSV alike, whatever its letters; the
// report, Windows-1252, shows what that code page holds.
TEST(CompareWithBaseline, ALabelComesOutOfJsonAndCsvWhole) {
    // The list says firmware 1.9 where the device has 2.0. The difference is needed: the report
    // writes a line for a device that differs, and that line is where its label appears.
    std::vector<Device> baseline;
    std::string error;
    ASSERT_TRUE(ReadBaseline(
        "serial_number,ipv4_address,firmware_version,label\n"
        "S1,10.77.1.1,1.9,\xC5\x81\xC3\xB3\x64\xC5\xBA \xE2\x86\x92 Halle \xE2\x91\xA0\n",
        baseline, error))
        << error;
    const Listed one = ListedAt("S1", "10.77.1.1");
    const std::vector<ListedDevice> devices = {{&one.entry, &one.arrival, false}};
    const BaselineComparison comparison = CompareWithBaseline(devices, baseline);
    // The same bytes as in the list above. The "d" is written \x64 because a plain d after \xB3
    // would be read as a further digit of that escape.
    const char* pszLabel = "\xC5\x81\xC3\xB3\x64\xC5\xBA \xE2\x86\x92 Halle \xE2\x91\xA0";
    EXPECT_NE(test::Printed(OutputFormat::Json, devices, SearchRecord(), nullptr, &comparison)
                  .find(std::string("\"label\":\"") + pszLabel + "\""),
              std::string::npos);
    const std::string csv =
        test::Printed(OutputFormat::Csv, devices, SearchRecord(), nullptr, &comparison);
    EXPECT_NE(csv.find(std::string(",") + pszLabel + ",firmware_version=1.9\r\n"),
              std::string::npos)
        << csv;
    // The report, Windows-1252, says where it cannot show a label whole.
    test::TestReportWindow report(test::Control::Absent);
    test::Printed(OutputFormat::Text, devices, SearchRecord(), nullptr, &comparison);
    // One "?" for each character that does not fit, not for each byte: the arrow is three bytes
    // and becomes a single "?". The second letter is in Windows-1252 and stays, as F3.
    EXPECT_NE(report.m_strReport.find("S1 (?\xF3"
                                      "d? ? Halle ?)"),
              std::string::npos)
        << report.m_strReport;
    EXPECT_NE(report.m_strReport.find("Labels with characters outside Windows-1252 show \"?\" in "
                                      "this report; --json and --csv give them whole.\r\n"),
              std::string::npos)
        << report.m_strReport;
}

// A list made by hand names only what its maker knew: what it does not name is not
// compared, so its devices are the same, not moved or changed.
TEST(CompareWithBaseline, WhatAListDoesNotNameIsNotCompared) {
    const struct {
        const char* pszCase;
        const char* pszList;
        const char* pszStatus;
    } cases[] = {
        {"CSV of serial number and label", "serial_number,label\nS1,Halle 3\n", "same"},
        {"JSON of serial number alone", R"({"devices":[{"serial_number":"S1"}]})", "same"},
        {"a null is not known either",
         R"({"devices":[{"serial_number":"S1","ipv4_address":null,"model":null}]})", "same"},
        {"what it names is compared", "serial_number,firmware_version\nS1,1.9\n", "changed"},
        {"an address it names", "serial_number,ipv4_address\nS1,10.77.1.9\n", "moved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        std::vector<Device> baseline;
        std::string error;
        ASSERT_TRUE(ReadBaseline(c.pszList, baseline, error)) << error;
        const Listed one = ListedAt("S1", "10.77.1.1");
        const BaselineComparison comparison =
            CompareWithBaseline({{&one.entry, &one.arrival, false}}, baseline);
        EXPECT_STREQ(BaselineStatusName(comparison.listed[0].status), c.pszStatus);
    }
}

// A line of the comparison longer than one write (a DNS name of 983 characters) is cut,
// and the next line still starts a line of its own.
TEST(CompareWithBaseline, ALongLineIsCutAndTheNextStandsOnItsOwn) {
    const std::string longName(983, 'b');
    std::vector<Device> baseline;
    std::string error;
    // S1 agrees with the device below in all but the DNS name, so its line is a change that
    // carries the long name. Z9 is not found, which puts a short line straight after the long one.
    ASSERT_TRUE(
        ReadBaseline("serial_number,ipv4_address,model,host_name,dns_name,firmware_version,"
                     "label\n"
                     "S1,10.77.1.1,ML-8,h,old.example,2.0,\n"
                     "Z9,10.77.65.99,ML-8,z,,1.0,short label\n",
                     baseline, error))
        << error;
    // Not const as in the other tests, because the DNS name is written into the entry afterwards.
    Listed one = ListedAt("S1", "10.77.1.1");
    // Copies at most one character less than the array holds and so leaves its last byte alone.
    std::strncpy(one.entry.szDNSName, longName.c_str(), sizeof one.entry.szDNSName - 1);
    const std::vector<ListedDevice> devices = {{&one.entry, &one.arrival, false}};
    const BaselineComparison comparison = CompareWithBaseline(devices, baseline);
    test::TestReportWindow report(test::Control::Absent);
    test::Printed(OutputFormat::Text, devices, SearchRecord(), nullptr, &comparison);
    const std::string& text = report.m_strReport;
    // The text searched for spans the seam: the last letters of the cut name, the line end that
    // must survive the cut, and the whole next line. Had the cut taken the CR LF with it,
    // "missing" would stand on the end of the long line.
    EXPECT_NE(text.find("bbbb\r\n  missing: Z9 (short label), last at 10.77.65.99\r\n"),
              std::string::npos)
        << text;
}

}  // namespace
