// What morva-find prints from device text: nothing that can drive a terminal, valid JSON.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ConsoleReport.h"
#include "JsonReport.h"

namespace {

std::string Printed(bool bUtf8, std::string_view report) {
    char* pBuffer = nullptr;
    size_t nSize = 0;
    FILE* pOut = open_memstream(&pBuffer, &nSize);
    {
        ConsoleReport console(pOut, bUtf8);
        console.Write(report);
        console.Finish();
    }
    std::fclose(pOut);
    std::string printed(pBuffer, nSize);
    std::free(pBuffer);
    return printed;
}

TEST(ConsoleReport, PrintsLinesWithLineFeedsAndNoControlCharacters) {
    const std::string report =
        "Found morva ML-8 device\r\n  host name = 'a\x1B[2Jb\x07'\r\n  serial number = "
        "\xE4\x9B\x81\r\n"
        "  firmware version = 1\r\r\n\r\nopen";
    EXPECT_EQ(
        Printed(true, report),
        "Found morva ML-8 device\n  host name = 'a?[2Jb?'\n  serial number = \xC3\xA4\xE2\x80\xBA"
        "\xEF\xBF\xBD\n  firmware version = 1?\n\nopen");
    EXPECT_EQ(Printed(false, report),
              "Found morva ML-8 device\n  host name = 'a?[2Jb?'\n  serial number = \xE4??\n"
              "  firmware version = 1?\n\nopen");
}

TEST(ConsoleReport, NotesErrorLinesEvenWhenSilent) {
    ConsoleReport console(nullptr, true);
    console.Write("Found morva ML-8 device\r\n  serial number = ERROR\r\n");
    EXPECT_FALSE(console.SawErrorLine());
    console.Write("\r\nERROR in sen");
    console.Write("dto(): Sent 3 instead of 5 bytes.\r\n");
    EXPECT_TRUE(console.SawErrorLine());
}

TEST(JsonReport, EscapesDeviceTextAndConvertsItToUtf8) {
    CDeviceInfo info;
    DeviceEntry& device = info.m_Devices[0];
    std::strcpy(device.szManufacturer, "QAX");
    std::strcpy(device.szProduct, "morva");
    std::strcpy(device.szModel, "M\"\\\x01");
    std::strcpy(device.szSerialNumber, "\xE4\x80\r\n");
    std::strcpy(device.szIPv4Address, "10.77.1.5");
    device.addrIPv4.sin_port = ws::htons(9959);
    info.m_nDevices = 1;
    EXPECT_EQ(DevicesAsJson(info, 2, 1),
              "{\"devices\":[{\"manufacturer\":\"QAX\",\"product\":\"morva\",\"model\":"
              "\"M\\\"\\\\\\u0001\",\"serial_number\":\"\xC3\xA4\xE2\x82\xAC\\r\\n\",\"host_name\":"
              "\"\",\"dns_name\":\"\",\"ipv4_address\":\"10.77.1.5\",\"source_port\":9959,"
              "\"firmware_version\":\"\"}],\"errors\":2,\"warnings\":1}");
    info.m_nDevices = 0;
    EXPECT_EQ(DevicesAsJson(info, 0, 0), "{\"devices\":[],\"errors\":0,\"warnings\":0}");
}

}  // namespace
