/*
 * The table here pairs each output name with a function that reads the value as text from the
 * search result. A writer walks the table once for each device and passes the same index to every
 * function, which looks it up in the device entries, the arrival records or both.
 */
#include "DeviceFields.h"

#include "discovery/AddressConflict.h"

namespace {

// The member is a template argument, so each text column becomes a plain function that fits
// pfnValue.
template <auto Field>
std::string TextOf(const CDeviceInfo& info, int nIndex) {
    return info.m_Devices[nIndex].*Field;
}

std::string SourcePortOf(const CDeviceInfo& info, int nIndex) {
    return std::to_string(ws::ntohs(info.m_Devices[nIndex].addrIPv4.sin_port));
}

std::string InterfaceOf(const CDeviceInfo& info, int nIndex) {
    return info.m_Arrivals[nIndex].szInterface;
}

std::string NetworkOf(const CDeviceInfo& info, int nIndex) {
    return NetworkText(info.m_Arrivals[nIndex]);
}

// False when the device answered from outside the network it was heard on.
std::string ReachableNetworkOf(const CDeviceInfo& info, int nIndex) {
    return IsOutsideItsNetwork(info.m_Devices[nIndex], info.m_Arrivals[nIndex]) ? "false" : "true";
}

std::string AddressConflictOf(const CDeviceInfo& info, int nIndex) {
    return HasAddressConflict(info, nIndex) ? "true" : "false";
}

// The order here is the order of the output. An entry marked true skips quoting and escaping, so
// its function may return only digits, true or false.
constexpr DeviceField kFields[] = {
    {"manufacturer", false, TextOf<&DeviceEntry::szManufacturer>},
    {"product", false, TextOf<&DeviceEntry::szProduct>},
    {"model", false, TextOf<&DeviceEntry::szModel>},
    {"serial_number", false, TextOf<&DeviceEntry::szSerialNumber>},
    {"host_name", false, TextOf<&DeviceEntry::szHostName>},
    {"dns_name", false, TextOf<&DeviceEntry::szDNSName>},
    {"ipv4_address", false, TextOf<&DeviceEntry::szIPv4Address>},
    {"source_port", true, SourcePortOf},
    {"firmware_version", false, TextOf<&DeviceEntry::szFirmwareVersion>},
    {"interface", false, InterfaceOf},
    {"network", false, NetworkOf},
    {"reachable_network", true, ReachableNetworkOf},
    {"address_conflict", true, AddressConflictOf},
};

}  // namespace

std::span<const DeviceField> DeviceFields() {
    return kFields;
}
