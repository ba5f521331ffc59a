// One device as a search lists it: its record, where it was heard, and whether another
// serial number answered from its address. The pointers are into the search's table or
// inventory, valid until the next search.
#pragma once

struct DeviceEntry;
struct DeviceArrival;

struct ListedDevice {
    const DeviceEntry* pEntry;
    const DeviceArrival* pArrival;
    bool bAddressConflict;
};
