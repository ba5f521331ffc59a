// The record of one found device.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/net/WinSock.h"

// One found device, as a plain record of 1500 bytes with no gaps: the search compares
// whole records byte for byte. Every text is zero-terminated inside its field; a field's
// width counts the terminator. Texts are the reply's 8-bit bytes, unconverted.
struct DeviceEntry {
    SOCKADDR_IN addrIPv4;        // the reply's sender, exactly as the receive call gave it
    SOCKADDR_IN6 addrIPv6;       // left zero: the search receives over IPv4 only
    char szIPv4Address[72];      // the sender's address as dotted-decimal text
    char szIPv6Address[72];      // left empty by the search
    DWORD dwIPv6ScopeId;         // left zero by the search
    char szDNSName[1028];        // reply field 5 whole, when it holds a dot
    char szManufacturer[40];     // reply field 1, always "QAX"
    char szProduct[40];          // reply field 2, begins with the product name
    char szModel[40];            // reply field 3, the type designation
    char szSerialNumber[40];     // reply field 4; the table's sort key
    char szHostName[80];         // reply field 5 up to its first dot
    char szFirmwareVersion[40];  // reply field 6
};

static_assert(sizeof(DeviceEntry) == 1500);
// No padding anywhere: every byte belongs to a field.
static_assert(std::has_unique_object_representations_v<DeviceEntry>);
static_assert(std::is_trivially_copyable_v<DeviceEntry> && std::is_standard_layout_v<DeviceEntry>);
static_assert(offsetof(DeviceEntry, addrIPv6) == 16);
static_assert(offsetof(DeviceEntry, szIPv4Address) == 44);
static_assert(offsetof(DeviceEntry, szIPv6Address) == 116);
static_assert(offsetof(DeviceEntry, dwIPv6ScopeId) == 188);
static_assert(offsetof(DeviceEntry, szDNSName) == 192);
static_assert(offsetof(DeviceEntry, szManufacturer) == 1220);
static_assert(offsetof(DeviceEntry, szProduct) == 1260);
static_assert(offsetof(DeviceEntry, szModel) == 1300);
static_assert(offsetof(DeviceEntry, szSerialNumber) == 1340);
static_assert(offsetof(DeviceEntry, szHostName) == 1380);
static_assert(offsetof(DeviceEntry, szFirmwareVersion) == 1460);
