#include "DeviceFields.h"

namespace {

template <auto Field>
std::string TextOf(const DeviceEntry& device) {
    return device.*Field;
}

std::string SourcePortOf(const DeviceEntry& device) {
    return std::to_string(ws::ntohs(device.addrIPv4.sin_port));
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
};

}  // namespace

std::span<const DeviceField> DeviceFields() {
    return kFields;
}
