// One device as morva-find's outputs know it, in one definition: a device the search
// listed, or one a baseline names. Its fields are named here once, as JSON and CSV spell
// them, with the longest text a device's record keeps; so are the rule that tells one
// device from another and the fields whose change makes a device "changed". The watch,
// the baseline and every printer take them from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "discovery/DeviceListing.h"

// Texts are UTF-8, as JSON and CSV write them and a baseline file holds them. A listed
// device's texts are its record's (Windows-1252) in UTF-8, without the line end that
// closes a reply's last field and otherwise unchanged: control characters stay, and each
// output shows them its own way.
struct Device {
    std::string manufacturer;
    std::string product;
    std::string model;
    std::string serialNumber;
    std::string hostName;
    std::string dnsName;
    std::string ipv4Address;
    std::string sourcePort;  // decimal; empty when not known (a baseline's device)
    std::string firmwareVersion;
    std::string interfaceName;     // where its reply arrived, as the system names it
    std::string network;           // that interface's network, "10.77.1.0/24"
    std::string reachableNetwork;  // "true", "false", or empty: not known
    std::string addressConflict;   // "true" or "false"; empty for a baseline's device
    std::string label;             // a baseline's name for it, "Halle 3, Linie 2"
    // The fields known of it, a bit for each of the table's (DeviceField::nBit): all of a
    // listed device's; of a baseline's, those its file has (a column, a key not null).
    uint32_t nKnown = ~0u;
};

struct DeviceField {
    const char* pszName;  // the JSON member and the CSV column
    std::string Device::*pText;
    bool bUnquoted;  // a number or true/false: written without quotes, null when empty
    // The longest text a baseline may give it, in characters (its record's field less
    // the terminator); 0: a baseline's value is not kept (the search's alone).
    size_t nLongest;
    // For a field whose change makes a device "changed": the report's word for it
    // ("firmware"); else null.
    const char* pszChangeWord;
    const char* pszChangeWordGerman;  // "Firmware"
    uint32_t nBit;                    // its bit in Device::nKnown
};

// The fields JSON and CSV write for each device, in their order (the label, a baseline's,
// is not among them: it follows the baseline's status).
std::span<const DeviceField> DeviceFields();
// The fields a baseline is read into: those with a longest text, and the label.
std::span<const DeviceField> BaselineFields();
// The field of the IPv4 address, whose change makes a device "moved".
const DeviceField& AddressField();

// A listed device of the search.
Device DeviceOf(const ListedDevice& listed);
// A device as the search accepts it, before the search's end tells whether another
// serial number answered from its address: its address_conflict is not known (empty).
Device DeviceOf(const DeviceEntry& entry, const DeviceArrival& arrival);
// A device as a message names it: its serial number and IPv4 address alone.
Device NamedDevice(const DeviceEntry& entry);

// What tells one device from another, for the watch and the baseline alike, as a message
// names it, in the program's language: "serial number A1" (as a report line shows it); a
// device without one by its IPv4 address, "address 10.77.1.9" (a saved list keeps no source port,
// and a device that answers again from a new port is the same device).
std::string IdentityOf(const Device& device);
// The serial number as the text lines name the device: "(no serial number)" (in the
// program's language) when empty.
std::string SerialShown(const Device& device);

// One field of a device as it was before.
struct FieldChange {
    const DeviceField* pField;
    std::string before;
};
// The changeable fields in which now differs from before, compared as a report line
// shows them; a field not known before (a list made by hand without it) is not compared.
std::vector<FieldChange> ChangesBetween(const Device& before, const Device& now);
// Whether now answered from another address than before (when before's is known).
bool MovedBetween(const Device& before, const Device& now);
