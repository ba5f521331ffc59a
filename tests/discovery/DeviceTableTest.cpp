// The device table as the program starts with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "discovery/DeviceInfo.h"

namespace {

// theDeviceInfo is constructed before any other global object: this one, constructed
// in the order of its file, finds the product name in place.
struct NameAtStartUp {
    char szName[40] = {};
    NameAtStartUp() { std::memcpy(szName, theDeviceInfo.m_szProductName, sizeof szName); }
} g_nameAtStartUp;

void ExpectFresh(const CDeviceInfo& info) {
    EXPECT_EQ(info.m_nVerbosity, 0);
    EXPECT_EQ(info.m_nDevices, 0);
    char szExpectedName[40] = "morva";
    EXPECT_EQ(std::memcmp(info.m_szProductName, szExpectedName, sizeof szExpectedName), 0);
    const auto* pBytes = reinterpret_cast<const unsigned char*>(info.m_Devices);
    EXPECT_EQ(sizeof info.m_Devices, 60000u);
    EXPECT_TRUE(std::all_of(pBytes, pBytes + sizeof info.m_Devices,
                            [](unsigned char b) { return b == 0; }));
}

TEST(DeviceTable, StartsEmptyWithTheProductName) {
    ExpectFresh(theDeviceInfo);
    ExpectFresh(CDeviceInfo());
    EXPECT_STREQ(g_nameAtStartUp.szName, "morva");
}

}  // namespace
