// Every distinct device a search heard: the repeat test of whole records, the table's
// order, and the ceiling.
#include <gtest/gtest.h>

#include <string>

#include "discovery/DeviceInventory.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"

namespace {

DeviceEntry Device(const char* pszSerial, WORD nPort = 9959, const char* pszModel = "ML-8") {
    DeviceEntry entry = test::MakeEntry({.pszManufacturer = "QAX",
                                         .pszProduct = "morva",
                                         .pszModel = pszModel,
                                         .pszSerial = pszSerial,
                                         .pszIPv4 = "10.77.1.5"});
    entry.addrIPv4 = test::Address("10.77.1.5", nPort);
    return entry;
}

using Added = DeviceInventory::Added;

TEST(DeviceInventory, AWholeRecordHeardAgainIsARepeat) {
    DeviceInventory inventory;
    size_t nIndex = 99;
    EXPECT_EQ(inventory.Add(Device("A"), &nIndex), Added::Stored);
    EXPECT_EQ(nIndex, 0u);
    EXPECT_EQ(inventory.Add(Device("A"), &nIndex), Added::Repeat);
    // Another source port, another field: another device.
    EXPECT_EQ(inventory.Add(Device("A", 9960), &nIndex), Added::Stored);
    EXPECT_EQ(inventory.Add(Device("A", 9959, "ML-16"), &nIndex), Added::Stored);
    EXPECT_EQ(nIndex, 2u);
    // A byte the search never fills in still counts, as in the record's comparison.
    DeviceEntry scoped = Device("A");
    scoped.dwIPv6ScopeId = 1;
    EXPECT_EQ(inventory.Add(scoped, &nIndex), Added::Stored);
    EXPECT_EQ(inventory.Stored(), 4u);
    inventory.Clear();
    EXPECT_EQ(inventory.Add(Device("A"), &nIndex), Added::Stored);
}

TEST(DeviceInventory, ListsByUnsignedSerialNumberAndEqualOnesByArrival) {
    DeviceInventory inventory;
    size_t nIndex = 0;
    const struct {
        const char* pszSerial;
        const char* pszModel;  // tells equal serial numbers apart
    } arrivals[] = {{"b", "1"}, {"\xE4", "2"}, {"B", "3"}, {"", "4"}, {"B", "5"}, {"a", "6"}};
    for (const auto& device : arrivals) {
        ASSERT_EQ(inventory.Add(Device(device.pszSerial, 9959, device.pszModel), &nIndex),
                  Added::Stored);
        inventory.SetArrival(nIndex, {true, false, "eth0", 0, 0});
    }
    std::string order;
    for (const InventoryDevice* pDevice : inventory.Listing()) {
        order += std::string(pDevice->entry.szSerialNumber) + "/" + pDevice->entry.szModel + " ";
        EXPECT_TRUE(pDevice->arrival.bKnown);
    }
    EXPECT_EQ(order, "/4 B/3 B/5 a/6 b/1 \xE4/2 ");
}

TEST(DeviceInventory, PastTheCeilingDevicesAreCountedOnceAndNotStored) {
    DeviceInventory inventory(2);
    size_t nIndex = 0;
    EXPECT_EQ(inventory.Add(Device("A"), &nIndex), Added::Stored);
    EXPECT_EQ(inventory.Add(Device("B"), &nIndex), Added::Stored);
    EXPECT_EQ(inventory.Add(Device("C"), &nIndex), Added::Beyond);
    EXPECT_EQ(inventory.Add(Device("C"), &nIndex), Added::Repeat);
    EXPECT_EQ(inventory.Add(Device("A"), &nIndex), Added::Repeat);
    EXPECT_EQ(inventory.Add(Device("D"), &nIndex), Added::Beyond);
    EXPECT_EQ(inventory.Stored(), 2u);
    EXPECT_EQ(inventory.Beyond(), 2u);
}

TEST(DeviceInventory, PastTheCeilingAtMostAsManyAgainAreCountedThenTheCountIsALowerBound) {
    DeviceInventory inventory(2);
    size_t nIndex = 0;
    for (const char* pszSerial : {"A", "B", "C", "D", "E", "F"}) {
        inventory.Add(Device(pszSerial), &nIndex);
    }
    EXPECT_EQ(inventory.Stored(), 2u);
    EXPECT_EQ(inventory.Beyond(), 2u);
    EXPECT_TRUE(inventory.BeyondIsLowerBound());
    // Those counted are still told apart from repeats.
    EXPECT_EQ(inventory.Add(Device("C"), &nIndex), Added::Repeat);
    inventory.Clear();
    EXPECT_FALSE(inventory.BeyondIsLowerBound());
}

TEST(DeviceInventory, ThousandsOfDevicesEachHeardAgainAreStoredOnce) {
    // Enough devices for the index to grow several times, each answering twice, the
    // second time after all the others.
    DeviceInventory inventory;
    size_t nIndex = 0;
    constexpr int kDevices = 5000;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kDevices; ++i) {
            const Added added = inventory.Add(Device(std::to_string(i).c_str()), &nIndex);
            ASSERT_EQ(added, round == 0 ? Added::Stored : Added::Repeat) << i;
            if (round == 0) {
                ASSERT_EQ(nIndex, static_cast<size_t>(i));
            }
        }
    }
    EXPECT_EQ(inventory.Stored(), static_cast<size_t>(kDevices));
}

}  // namespace
