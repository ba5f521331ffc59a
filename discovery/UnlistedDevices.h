// Devices that answered but are not listed.
#pragma once

#include <cstddef>

#include "discovery/DeviceInfo.h"

// The warning about devices that answered but are not listed, or about datagrams the
// system dropped: devices may then be missing, so a count is a lower bound.
class UnlistedDevices {
public:
    void NoteDrops(DWORD nDropped) { m_nDropped = nDropped; }
    // Not every device beyond the list could be counted.
    void NoteUncounted() { m_bUncounted = true; }
    bool AtLeast() const { return m_nDropped > 0 || m_bUncounted; }

    // The warning for nUnlisted devices beyond a list of at most nCapacity, or about
    // the datagrams lost, if either.
    void Report(size_t nUnlisted, size_t nCapacity) const;

private:
    DWORD m_nDropped = 0;
    bool m_bUncounted = false;
};
