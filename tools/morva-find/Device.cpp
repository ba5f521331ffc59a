/*
 * Turns a device the search heard into the UTF-8 texts of a Device, and names and compares such
 * devices. One table holds a row per field with its member pointer, longest text and bit; the
 * printed fields, a baseline's fields and the changes between two devices are all picked from it.
 * Row order matters: the label must stay last, because the printed span ends just before it.
 */
#include "Device.h"

#include "common/ProgramText.h"
#include "discovery/DeviceText.h"
#include "platform/text/Cp1252.h"

namespace {

// The length comes from the array's type, so a limit follows the record's field by itself: a
// char[32] gives 31.
template <size_t N>
constexpr size_t Longest(const char (&)[N]) {
    return N - 1;
}

// The label is no part of a device's record; this is what a list's label may hold.
constexpr size_t kLongestLabel = 255;

const DeviceEntry kEntry{};

// Each row needs a bit of its own, since nKnown holds one per row. A longest text of 0 keeps a row
// out of the baseline's fields, and a null change word keeps it out of ChangesBetween.
const DeviceField kFields[] = {
    {"manufacturer", &Device::manufacturer, false, 0, nullptr, nullptr, 1u << 0},
    {"product", &Device::product, false, 0, nullptr, nullptr, 1u << 1},
    {"model", &Device::model, false, Longest(kEntry.szModel), "model", "Modell", 1u << 2},
    {"serial_number", &Device::serialNumber, false, Longest(kEntry.szSerialNumber), nullptr,
     nullptr, 1u << 3},
    {"host_name", &Device::hostName, false, Longest(kEntry.szHostName), "host name", "Hostname",
     1u << 4},
    {"dns_name", &Device::dnsName, false, Longest(kEntry.szDNSName), "DNS name", "DNS-Name",
     1u << 5},
    {"ipv4_address", &Device::ipv4Address, false, Longest(kEntry.szIPv4Address), nullptr, nullptr,
     1u << 6},
    {"source_port", &Device::sourcePort, true, 0, nullptr, nullptr, 1u << 7},
    {"firmware_version", &Device::firmwareVersion, false, Longest(kEntry.szFirmwareVersion),
     "firmware", "Firmware", 1u << 8},
    {"interface", &Device::interfaceName, false, 0, nullptr, nullptr, 1u << 9},
    {"network", &Device::network, false, 0, nullptr, nullptr, 1u << 10},
    {"reachable_network", &Device::reachableNetwork, true, 0, nullptr, nullptr, 1u << 11},
    {"address_conflict", &Device::addressConflict, true, 0, nullptr, nullptr, 1u << 12},
    // Read from a baseline and printed after its status, not among the device's fields.
    {"label", &Device::label, false, kLongestLabel, nullptr, nullptr, 1u << 13},
};
// With 14 rows this is 13, both the label's index and the number of rows before it.
constexpr size_t kLabel = std::size(kFields) - 1;

// The baseline's fields: those it keeps, in the table's order, the label last.
const std::vector<DeviceField> kBaselineFields = [] {
    // Filled at program start; kFields must stay defined above it so that the table is ready
    // first.
    std::vector<DeviceField> fields;
    for (const DeviceField& field : kFields) {
        if (field.nLongest > 0) {
            fields.push_back(field);
        }
    }
    return fields;
}();

std::string TextOf(const char* pszCp1252) {
    return Cp1252ToUtf8(WithoutLineEnd(pszCp1252));
}

// False when the device answered a broadcast from outside the network it was heard on;
// not known for a device that a --target search reached through a route (from outside
// the network of the interface its reply came in by), whose page the route may reach.
std::string ReachableNetworkOf(const DeviceEntry& entry, const DeviceArrival& arrival) {
    // Being asked by target is not enough for "not known": a target that is not beyond its
    // interface still gets true or false below.
    if (arrival.bAskedByTarget && IsBeyondItsInterface(entry, arrival)) {
        return {};
    }
    return IsOutsideItsNetwork(entry, arrival) ? "false" : "true";
}

}  // namespace

std::span<const DeviceField> DeviceFields() {
    return std::span<const DeviceField>(kFields, kLabel);
}

std::span<const DeviceField> BaselineFields() {
    return kBaselineFields;
}

const DeviceField& AddressField() {
    static const DeviceField& address = []() -> const DeviceField& {
        for (const DeviceField& field : kFields) {
            if (field.pText == &Device::ipv4Address) {
                return field;
            }
        }
        return kFields[0];
    }();
    return address;
}

Device DeviceOf(const ListedDevice& listed) {
    Device device = DeviceOf(*listed.pEntry, *listed.pArrival);
    device.addressConflict = listed.bAddressConflict ? "true" : "false";
    return device;
}

Device DeviceOf(const DeviceEntry& entry, const DeviceArrival& arrival) {
    Device device;
    device.manufacturer = TextOf(entry.szManufacturer);
    device.product = TextOf(entry.szProduct);
    device.model = TextOf(entry.szModel);
    device.serialNumber = TextOf(entry.szSerialNumber);
    device.hostName = TextOf(entry.szHostName);
    device.dnsName = TextOf(entry.szDNSName);
    device.ipv4Address = TextOf(entry.szIPv4Address);
    // The record holds the port in network byte order: 9959 is the bytes 26 E7, which a
    // little-endian machine would read as 59174 without ntohs.
    device.sourcePort = std::to_string(ws::ntohs(entry.addrIPv4.sin_port));
    device.firmwareVersion = TextOf(entry.szFirmwareVersion);
    device.interfaceName = Cp1252ToUtf8(arrival.szInterface);
    device.network = NetworkText(arrival);
    device.reachableNetwork = ReachableNetworkOf(entry, arrival);
    return device;
}

// nKnown keeps its default of all bits although most texts are empty, so the result serves to name
// a device, not to compare it.
Device NamedDevice(const DeviceEntry& entry) {
    Device device;
    device.serialNumber = TextOf(entry.szSerialNumber);
    device.ipv4Address = TextOf(entry.szIPv4Address);
    return device;
}

std::string IdentityOf(const Device& device) {
    return !device.serialNumber.empty() ? ProgramText("serial number ", "Seriennummer ") +
                                              ShownInLine(device.serialNumber.c_str())
                                        : ProgramText("address ", "Adresse ") + device.ipv4Address;
}

std::string SerialShown(const Device& device) {
    return device.serialNumber.empty() ? ProgramText("(no serial number)", "(ohne Seriennummer)")
                                       : ShownInLine(device.serialNumber.c_str());
}

std::vector<FieldChange> ChangesBetween(const Device& before, const Device& now) {
    std::vector<FieldChange> changes;
    for (const DeviceField& field : kFields) {
        // Texts that ShownInLine prints alike are no change, even if their bytes differ. With
        // firmware 1.2 before and 1.3 now, one change results; if bit 8 is clear in before.nKnown,
        // none does.
        if (field.pszChangeWord != nullptr && (before.nKnown & field.nBit) != 0 &&
            ShownInLine((before.*field.pText).c_str()) != ShownInLine((now.*field.pText).c_str())) {
            // The pointer stays valid because the table lives as long as the program; the old text
            // is kept raw, not as shown.
            changes.push_back({&field, before.*field.pText});
        }
    }
    return changes;
}

// The address row has no change word, so ChangesBetween passes over it and a move is found here
// alone.
bool MovedBetween(const Device& before, const Device& now) {
    return (before.nKnown & AddressField().nBit) != 0 &&
           ShownInLine(before.ipv4Address.c_str()) != ShownInLine(now.ipv4Address.c_str());
}
