#include "discovery/DeviceInventory.h"

#include <algorithm>
#include <cstring>

void DeviceInventory::Clear() {
    m_devices.clear();
    m_slots.clear();
    m_beyond.clear();
    m_bBeyondUncounted = false;
}

DeviceInventory::Added DeviceInventory::Add(const DeviceEntry& entry, size_t* pnIndex) {
    const uint64_t nHash = IdentityHash(entry);
    const size_t nMask = m_slots.size() - 1;
    for (size_t n = nHash & nMask; !m_slots.empty() && m_slots[n].nIndexPlusOne != 0;
         n = (n + 1) & nMask) {
        if (m_slots[n].nHash == nHash && std::memcmp(&m_devices[m_slots[n].nIndexPlusOne - 1].entry,
                                                     &entry, sizeof entry) == 0) {
            return Added::Repeat;
        }
    }
    if (m_devices.size() >= m_nCeiling) {
        // Past the ceiling only the hash is kept: a repeat is told by it alone. At most as
        // many hashes as records, so that a flood of made-up replies cannot grow them
        // without end; past those a device is counted no more and the count is a lower
        // bound.
        if (m_beyond.count(nHash) != 0) {
            return Added::Repeat;
        }
        if (m_beyond.size() >= m_nCeiling) {
            m_bBeyondUncounted = true;
        } else {
            m_beyond.insert(nHash);
        }
        return Added::Beyond;
    }
    *pnIndex = m_devices.size();
    m_devices.push_back({entry, {}});
    Index(nHash, *pnIndex);
    return Added::Stored;
}

void DeviceInventory::Index(uint64_t nHash, size_t nIndex) {
    if (2 * m_devices.size() > m_slots.size()) {
        // Twice the size, every record placed again by its hash alone: each device is
        // moved a bounded number of times on average, whatever the count.
        std::vector<Slot> old(std::max<size_t>(64, 2 * m_slots.size()), Slot{0, 0});
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.nIndexPlusOne != 0) {
                Index(slot.nHash, slot.nIndexPlusOne - 1);
            }
        }
    }
    const size_t nMask = m_slots.size() - 1;
    size_t n = nHash & nMask;
    while (m_slots[n].nIndexPlusOne != 0) {
        n = (n + 1) & nMask;
    }
    m_slots[n] = {nHash, nIndex + 1};
}

std::vector<const InventoryDevice*> DeviceInventory::Listing() const {
    std::vector<const InventoryDevice*> listing;
    listing.reserve(m_devices.size());
    for (const InventoryDevice& device : m_devices) {
        listing.push_back(&device);
    }
    // strcmp compares as unsigned bytes; the stable sort keeps the order of arrival.
    std::stable_sort(listing.begin(), listing.end(), [](const auto* pA, const auto* pB) {
        return std::strcmp(pA->entry.szSerialNumber, pB->entry.szSerialNumber) < 0;
    });
    return listing;
}

uint64_t DeviceInventory::IdentityHash(const DeviceEntry& entry) {
    // FNV-1a over what a search fills in: the sender's address and the texts up to their
    // ends (the rest of a record is zero bytes), each text closed by its zero.
    uint64_t nHash = 14695981039346656037ull;
    const auto mix = [&nHash](const void* pData, size_t nSize) {
        const auto* pBytes = static_cast<const unsigned char*>(pData);
        for (size_t i = 0; i < nSize; ++i) {
            nHash = (nHash ^ pBytes[i]) * 1099511628211ull;
        }
    };
    mix(&entry.addrIPv4, sizeof entry.addrIPv4);
    for (const char* pszText :
         {entry.szIPv4Address, entry.szManufacturer, entry.szProduct, entry.szModel,
          entry.szSerialNumber, entry.szHostName, entry.szDNSName, entry.szFirmwareVersion}) {
        mix(pszText, std::strlen(pszText) + 1);
    }
    return nHash;
}
