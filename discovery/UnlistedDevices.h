// Devices that answered once the table was full.
#pragma once

#include <cstdint>

#include "discovery/DeviceInfo.h"

// Devices that answered once the table was full: remembered by a hash of their record,
// so that a repeat is counted once. Datagrams the system dropped may have been more of
// them, so the count is then a lower bound.
class UnlistedDevices {
public:
    void NoteDrops(DWORD nDropped) { m_nDropped = nDropped; }
    int Count() const { return m_nRemembered; }
    bool AtLeast() const { return m_bSaturated || m_nDropped > 0; }

    // Remembers a device that found the table full; a repeat counts once.
    void Note(const DeviceEntry& entry);
    // The warning about devices not listed, or about datagrams lost, if any.
    void Report() const;

private:
    static constexpr int kCapacity = 256;

    static uint64_t HashOf(const DeviceEntry& entry);

    uint64_t m_hashes[kCapacity] = {};
    int m_nRemembered = 0;
    bool m_bSaturated = false;
    DWORD m_nDropped = 0;
};
