#include "DeviceFields.h"

namespace {

template <auto Field>
std::string TextOf(const DeviceEntry& device, const DeviceArrival&) {
    return device.*Field;
}

std::string SourcePortOf(const DeviceEntry& device, const DeviceArrival&) {
    return std::to_string(ws::ntohs(device.addrIPv4.sin_port));
}

std::string InterfaceOf(const DeviceEntry&, const DeviceArrival& arrival) {
    return arrival.szInterface;
}

std::string NetworkOf(const DeviceEntry&, const DeviceArrival& arrival) {
    return NetworkText(arrival);
}

// False when the device answered from outside the network it was heard on.
std::string ReachableNetworkOf(const DeviceEntry& device, const DeviceArrival& arrival) {
    return IsOutsideItsNetwork(device, arrival) ? "false" : "true";
}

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
};

}  // namespace

std::span<const DeviceField> DeviceFields() {
    return kFields;
}
