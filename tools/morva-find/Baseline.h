// --baseline FILE: a saved list of devices that a search is compared with: an earlier
// --json or --csv output of morva-find, perhaps edited by hand or in a spreadsheet
// (other keys and columns are passed over; a "label" names a device, "Halle 3, Linie 2").
// Devices match by serial number; a device without one by its IPv4 address.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/DeviceListing.h"

// One device of the baseline, its texts UTF-8 as the files hold them.
struct BaselineDevice {
    std::string serialNumber;
    std::string ipv4Address;
    std::string model;
    std::string hostName;
    std::string dnsName;
    std::string firmwareVersion;
    std::string label;
};

// The baseline's text for a field as JSON and CSV name it ("serial_number", "model" ...),
// or null for a field the baseline does not keep.
const std::string* BaselineText(const BaselineDevice& device, std::string_view field);

// Reads a baseline's bytes, JSON (an object with a "devices" array, as --json writes)
// or CSV (a header row with serial_number, as --csv writes; quoted fields, a byte order
// mark and CR LF taken). False, with what is wrong and where ("line 3: ...", "byte 120:
// ..."), for anything else: neither format, cut short, the wrong shape, a serial number
// twice, a field longer than the device's record can keep.
bool ReadBaseline(std::string_view bytes, std::vector<BaselineDevice>& devices, std::string& error);

enum class BaselineStatus { Same, New, Moved, Changed, Missing };

// What a listed device is against the baseline. fields names what changed ("firmware
// 1.0 -> 2.0"); pBaseline is the baseline's device, if any.
struct BaselineMatch {
    BaselineStatus status = BaselineStatus::New;
    const BaselineDevice* pBaseline = nullptr;
    std::vector<std::string> changes;
};

struct BaselineComparison {
    std::vector<BaselineMatch> listed;           // one for each listed device, in order
    std::vector<const BaselineDevice*> missing;  // the baseline's devices that did not answer
    bool Differs() const;
};

BaselineComparison CompareWithBaseline(const std::vector<ListedDevice>& devices,
                                       const std::vector<BaselineDevice>& baseline);

// "same", "new", "moved", "changed" or "missing", as JSON and CSV give it.
const char* BaselineStatusName(BaselineStatus status);

// In the report: a line for each difference, then one that counts them all.
void ReportBaseline(const char* pszFile, const std::vector<ListedDevice>& devices,
                    const BaselineComparison& comparison);
