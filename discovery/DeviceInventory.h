// Every distinct device a search heard, the table's 40 and beyond: each stored once, in
// the order it answered, with where it was heard. The repeat test is the table's (the
// same record byte for byte) but looks the record up by a hash of what makes it (the
// sender's address and port and the reply's fields) instead of comparing it with every
// record, and nothing moves when a device comes: the cost of a datagram stays the same
// however many devices answer. Sorted by serial number only when it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

#include "discovery/DeviceArrival.h"
#include "discovery/DeviceEntry.h"

struct InventoryDevice {
    DeviceEntry entry;
    DeviceArrival arrival;
};

class DeviceInventory {
public:
    static constexpr size_t kCeiling = 65536;

    explicit DeviceInventory(size_t nCeiling = kCeiling) : m_nCeiling(nCeiling) {}

    void Clear();

    enum class Added {
        Repeat,  // the same record came before
        Stored,  // a new device, stored at *pnIndex
        Beyond,  // a new device past the ceiling: counted (while it can be), not stored
    };
    Added Add(const DeviceEntry& entry, size_t* pnIndex);
    void SetArrival(size_t nIndex, const DeviceArrival& arrival) {
        m_devices[nIndex].arrival = arrival;
    }

    size_t Stored() const { return m_devices.size(); }
    // Distinct devices past the ceiling; with BeyondIsLowerBound, at least that many.
    size_t Beyond() const { return m_beyond.size(); }
    bool BeyondIsLowerBound() const { return m_bBeyondUncounted; }
    size_t Ceiling() const { return m_nCeiling; }
    const InventoryDevice& operator[](size_t nIndex) const { return m_devices[nIndex]; }

    // The stored devices in the table's order: by serial number, compared as unsigned
    // bytes, equal serial numbers in the order they answered.
    std::vector<const InventoryDevice*> Listing() const;

private:
    static uint64_t IdentityHash(const DeviceEntry& entry);
    // The index: open addressing with linear probing, each slot holding a record's hash
    // and its place, kept at most half full. A lookup reads one or two neighbouring slots
    // and then the records with the same hash only; it never walks a chain of nodes
    // spread over the heap, which between datagrams has left the cache.
    struct Slot {
        uint64_t nHash;
        size_t nIndexPlusOne;  // 0: empty
    };
    void Index(uint64_t nHash, size_t nIndex);

    size_t m_nCeiling;
    std::deque<InventoryDevice> m_devices;  // grows without moving what it holds
    std::vector<Slot> m_slots;              // a power of two, or none yet
    std::unordered_set<uint64_t> m_beyond;  // at most m_nCeiling
    bool m_bBeyondUncounted = false;        // a device past them was not counted
};
