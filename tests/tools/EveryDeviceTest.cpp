// morva-find's listing of every device, through a whole search against the scripted
// network.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/FakeNetwork.h"
#include "support/Printed.h"
#include "support/TestReportWindow.h"

namespace {

// morva-find lists every device, also beyond the window's 40, in the table's order, and
// marks a shared address among all of them.
TEST(EveryDevice, IsListedAndConflictsAreSeenAmongThemAll) {
    test::FakeNetwork net;
    test::TestReportWindow report(test::Control::Absent);
    for (int i = 0; i < 42; ++i) {
        char szReply[64];
        std::snprintf(szReply, sizeof szReply, "QAX,morva,ML-8,S%02d", 41 - i);
        char szFrom[32];  // the last two from one address
        std::snprintf(szFrom, sizeof szFrom, "10.77.1.%d", i < 40 ? 10 + i : 99);
        net.Reply(static_cast<DWORD>(10 + i), szReply, szFrom);
    }
    CDeviceInfo info;
    SearchOptions options;
    options.bEveryDevice = true;
    info.SearchDevices(&options);
    const std::vector<ListedDevice> devices = ListedDevices(info, true);
    ASSERT_EQ(devices.size(), 42u);
    std::string serials;
    std::string conflicted;
    for (const ListedDevice& device : devices) {
        serials += std::string(device.pEntry->szSerialNumber) + " ";
        if (device.bAddressConflict) {
            conflicted += std::string(device.pEntry->szSerialNumber) + " ";
        }
    }
    EXPECT_EQ(serials.substr(0, 12), "S00 S01 S02 ");
    EXPECT_EQ(conflicted, "S00 S01 ");  // the two that came last, sorted first
    const std::string json = test::Printed(OutputFormat::Json, devices);
    size_t nCount = 0;
    for (size_t n = json.find("\"serial_number\""); n != std::string::npos;
         n = json.find("\"serial_number\"", n + 1)) {
        ++nCount;
    }
    EXPECT_EQ(nCount, 42u);
    EXPECT_NE(json.find("\"not_listed\":0,"), std::string::npos);
    const std::string csv = test::Printed(OutputFormat::Csv, devices);
    EXPECT_EQ(csv.find("S41"), csv.rfind("S41"));
}

}  // namespace
