// A device entry made from texts, for tests: each field named, copied bounded and
// zero-terminated, every other byte zero, as the search leaves a record it fills.
#pragma once

#include <cstring>

#include "discovery/DeviceInfo.h"

namespace test {

// The texts in the order of the reply's fields, then the addresses; use designated
// initializers: MakeEntry({.pszSerial = "A1", .pszIPv4 = "10.77.1.5"}).
struct EntryTexts {
    const char* pszManufacturer = "";
    const char* pszProduct = "";
    const char* pszModel = "";
    const char* pszSerial = "";
    const char* pszHost = "";
    const char* pszDNS = "";
    const char* pszFirmware = "";
    const char* pszIPv4 = "";
    const char* pszIPv6 = "";
};

template <size_t N>
void CopyText(char (&szField)[N], const char* pszText) {
    std::strncpy(szField, pszText, N - 1);
}

inline DeviceEntry MakeEntry(const EntryTexts& texts) {
    DeviceEntry entry{};
    CopyText(entry.szManufacturer, texts.pszManufacturer);
    CopyText(entry.szProduct, texts.pszProduct);
    CopyText(entry.szModel, texts.pszModel);
    CopyText(entry.szSerialNumber, texts.pszSerial);
    CopyText(entry.szHostName, texts.pszHost);
    CopyText(entry.szDNSName, texts.pszDNS);
    CopyText(entry.szFirmwareVersion, texts.pszFirmware);
    CopyText(entry.szIPv4Address, texts.pszIPv4);
    CopyText(entry.szIPv6Address, texts.pszIPv6);
    return entry;
}

}  // namespace test
