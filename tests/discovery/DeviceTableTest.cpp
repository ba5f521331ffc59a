// The device table as the program starts with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "discovery/DeviceInfo.h"

namespace {

// The constructor runs at compile time, so theDeviceInfo is ready before any other
// global object is constructed.
constexpr CDeviceInfo kFresh;
static_assert(kFresh.m_nVerbosity == 0 && kFresh.m_nDevices == 0);
static_assert(kFresh.m_szProductName[0] == 'm' && kFresh.m_szProductName[5] == '\0');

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
}

}  // namespace
