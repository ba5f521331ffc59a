// --baseline: the saved lists it reads (JSON and CSV as morva-find writes them, and as a
// hand or a spreadsheet leaves them), the files it refuses and why, and the comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Baseline.h"
#include "CsvReport.h"
#include "JsonReport.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"

namespace {

std::string Serials(const std::vector<BaselineDevice>& devices) {
    std::string serials;
    for (const BaselineDevice& device : devices) {
        serials += device.serialNumber + "@" + device.ipv4Address + "[" + device.label + "] ";
    }
    return serials;
}

TEST(ReadBaseline, TakesJsonAndCsvAsWrittenAndAsEdited) {
    const struct {
        const char* pszCase;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        std::vector<BaselineDevice> devices;
        std::string error;
        ASSERT_TRUE(ReadBaseline(c.bytes, devices, error)) << error;
        EXPECT_EQ(Serials(devices), c.pszDevices);
    }
}

TEST(ReadBaseline, SaysWhatIsWrongAndWhere) {
    const std::string kLong(40, 'S');
    const struct {
        std::string bytes;
        const char* pszError;
    } cases[] = {
        {"", "empty: neither JSON nor CSV"},
        {"just some text\n", "line 1: neither JSON nor CSV with a serial_number column"},
        {R"({"devices":[{"serial_number":"A1"})", "byte 35: not JSON (unexpected end of input"},
        {R"({"devices":[{"serial_number":"A1"},]})", "byte 36: not JSON (unexpected ']'"},
        {R"({"devices":{}})", "not a device list: a JSON object with a \"devices\" array"},
        {R"([{"serial_number":"A1"}])", "not a device list"},
        {R"({"devices":[17]})", "devices[0]: not an object"},
        {R"({"devices":[{"serial_number":7}]})", "devices[0]: serial_number is not a text"},
        {R"({"devices":[{"serial_number":"A1"},{"serial_number":"A1"}]})",
         "devices[1]: serial number A1 is there twice"},
        {"serial_number\r\nA1\r\nB2\r\nA1\r\n", "line 4: serial number A1 is there twice"},
        {"serial_number\r\n" + kLong + "\r\n",
         "line 2: serial_number is longer than 39 characters"},
        {"serial_number,label\r\n\"A1,x\r\n", "line 2: a quoted field has no end"},
        {"serial_number\r\n\"A1\"x\r\n", "line 2: text after a quoted field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<BaselineDevice> devices;
        std::string error;
        EXPECT_FALSE(ReadBaseline(c.bytes, devices, error));
        EXPECT_EQ(error.substr(0, std::string(c.pszError).size()), c.pszError) << error;
    }
}

struct Listed {
    DeviceEntry entry;
    DeviceArrival arrival;
};

Listed Device(const char* pszSerial, const char* pszAddress, const char* pszFirmware = "2.0") {
    Listed listed{test::MakeEntry({.pszManufacturer = "QAX",
                                   .pszProduct = "morva",
                                   .pszModel = "ML-8",
                                   .pszSerial = pszSerial,
                                   .pszHost = "h",
                                   .pszFirmware = pszFirmware,
                                   .pszIPv4 = pszAddress}),
                  {}};
    listed.entry.addrIPv4 = test::Address(pszAddress, 9959);
    return listed;
}

TEST(CompareWithBaseline, EachDeviceGetsItsStatusAndTheRestAreMissing) {
    std::vector<BaselineDevice> baseline;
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
    const std::vector<Listed> listed = {Device("S1", "10.77.1.1"), Device("S2", "10.77.1.20"),
                                        Device("S3", "10.77.1.3"), Device("S5", "10.77.1.5"),
                                        Device("", "10.77.1.9")};
    std::vector<ListedDevice> devices;
    for (const Listed& device : listed) {
        devices.push_back({&device.entry, &device.arrival, false});
    }
    const BaselineComparison comparison = CompareWithBaseline(devices, baseline);
    ASSERT_EQ(comparison.listed.size(), 5u);
    std::string statuses;
    for (const BaselineMatch& match : comparison.listed) {
        statuses += std::string(BaselineStatusName(match.status)) + " ";
    }
    EXPECT_EQ(statuses, "same moved changed new same ");
    EXPECT_EQ(comparison.listed[2].changes, std::vector<std::string>{"firmware 1.9 -> 2.0"});
    ASSERT_EQ(comparison.missing.size(), 1u);
    EXPECT_EQ(comparison.missing[0]->label, "Lager");
    EXPECT_TRUE(comparison.Differs());

    // JSON and CSV carry the status, the label and the missing device.
    CDeviceInfo info;
    const std::string json = DevicesAsJson(devices, info, 0, 0, {}, nullptr, &comparison);
    EXPECT_NE(json.find("\"baseline\":\"moved\",\"label\":\"Halle 2\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"missing\":[{\"serial_number\":\"S4\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"label\":\"Lager\",\"baseline\":\"missing\"}]"), std::string::npos);
    const std::string csv = DevicesAsCsv(devices, nullptr, &comparison);
    EXPECT_NE(csv.find("address_conflict,baseline,label\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",false,moved,Halle 2\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",,ML-8,S4,h,,10.77.1.4,,2.0,,,,,missing,Lager\r\n"), std::string::npos)
        << csv;

    // The same list against itself differs in nothing.
    const std::vector<BaselineDevice> same(baseline.begin(), baseline.begin() + 1);
    EXPECT_FALSE(CompareWithBaseline({devices[0]}, same).Differs());
}

}  // namespace
