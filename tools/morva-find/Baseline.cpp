#include "Baseline.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "discovery/DeviceText.h"
#include "platform/text/Cp1252.h"
#include "report/Report.h"

namespace {

// The longest text each field of a device's record keeps, in characters.
struct FieldLimit {
    const char* pszName;  // the JSON key and the CSV column
    std::string BaselineDevice::*pText;
    size_t nLongest;
};
constexpr FieldLimit kFields[] = {
    {"serial_number", &BaselineDevice::serialNumber, 39},
    {"ipv4_address", &BaselineDevice::ipv4Address, 15},
    {"model", &BaselineDevice::model, 39},
    {"host_name", &BaselineDevice::hostName, 79},
    {"dns_name", &BaselineDevice::dnsName, 1027},
    {"firmware_version", &BaselineDevice::firmwareVersion, 39},
    {"label", &BaselineDevice::label, 255},
};

size_t CharactersOf(std::string_view utf8) {
    size_t nCharacters = 0;
    for (const char c : utf8) {
        nCharacters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return nCharacters;
}

// Each field fits its record's field; no serial number (nor, without one, address) twice.
bool CheckDevices(const std::vector<BaselineDevice>& devices,
                  const std::vector<std::string>& places, std::string& error) {
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < devices.size(); ++i) {
        for (const FieldLimit& field : kFields) {
            if (CharactersOf(devices[i].*field.pText) > field.nLongest) {
                error = places[i] + ": " + field.pszName + " is longer than " +
                        std::to_string(field.nLongest) + " characters";
                return false;
            }
        }
        const std::string key = !devices[i].serialNumber.empty()
                                    ? "serial number " + devices[i].serialNumber
                                    : "address " + devices[i].ipv4Address;
        if (!seen.insert(key).second) {
            error = places[i] + ": " + key + " is there twice";
            return false;
        }
    }
    return true;
}

// Where a JSON text stops being one: the byte offset of the first error, found without
// exceptions by a reader that takes every value and keeps nothing.
class JsonErrorFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    size_t nPosition = 0;
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t nByte, const std::string&,
                     const nlohmann::detail::exception& error) override {
        nPosition = nByte;
        // "... syntax error while parsing object - unexpected end of input; expected '}'"
        const std::string what = error.what();
        const size_t nDash = what.rfind(" - ");
        message = nDash != std::string::npos ? what.substr(nDash + 3) : what;
        return false;
    }
};

bool ReadJson(std::string_view bytes, std::vector<BaselineDevice>& devices, std::string& error) {
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded()) {
        JsonErrorFinder finder;
        nlohmann::json::sax_parse(bytes, &finder);
        error = "byte " + std::to_string(finder.nPosition) + ": not JSON (" + finder.message + ")";
        return false;
    }
    if (!document.is_object() || !document.contains("devices") || !document["devices"].is_array()) {
        error =
            "not a device list: a JSON object with a \"devices\" array, as morva-find "
            "--json writes, was expected";
        return false;
    }
    // An earlier comparison's output also lists the devices that were missing then.
    std::vector<std::string> places;
    for (const char* pszList : {"devices", "missing"}) {
        if (!document.contains(pszList)) {
            continue;
        }
        const nlohmann::json& list = document[pszList];
        if (!list.is_array()) {
            error = std::string("\"") + pszList + "\" is not an array";
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string place = std::string(pszList) + "[" + std::to_string(i) + "]";
            if (!list[i].is_object()) {
                error = place + ": not an object";
                return false;
            }
            BaselineDevice device;
            for (const FieldLimit& field : kFields) {
                if (!list[i].contains(field.pszName) || list[i][field.pszName].is_null()) {
                    continue;
                }
                if (!list[i][field.pszName].is_string()) {
                    error = place + ": " + field.pszName + " is not a text";
                    return false;
                }
                device.*field.pText = list[i][field.pszName].get<std::string>();
            }
            devices.push_back(std::move(device));
            places.push_back(place);
        }
    }
    return CheckDevices(devices, places, error);
}

// RFC 4180 records: fields by commas, quoted ones with doubled quotes, CR LF or LF line
// ends; the line each record began on.
bool SplitCsv(std::string_view bytes, std::vector<std::vector<std::string>>& rows,
              std::vector<size_t>& lines, std::string& error) {
    size_t nLine = 1;
    size_t i = 0;
    while (i < bytes.size()) {
        std::vector<std::string> row;
        const size_t nRowLine = nLine;
        for (;;) {
            std::string field;
            if (i < bytes.size() && bytes[i] == '"') {
                const size_t nQuoteLine = nLine;
                ++i;
                for (;;) {
                    if (i >= bytes.size()) {
                        error =
                            "line " + std::to_string(nQuoteLine) + ": a quoted field has no end";
                        return false;
                    }
                    if (bytes[i] == '"') {
                        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    nLine += bytes[i] == '\n' ? 1 : 0;
                    field += bytes[i++];
                }
            } else {
                while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r' &&
                       bytes[i] != '\n') {
                    field += bytes[i++];
                }
            }
            // What --csv writes before a text that looks like a formula goes again.
            if (field.size() >= 2 && field[0] == '\'' &&
                std::string_view("=+-@").find(field[1]) != std::string_view::npos) {
                field.erase(0, 1);
            }
            row.push_back(std::move(field));
            if (i < bytes.size() && bytes[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
            error = "line " + std::to_string(nLine) + ": text after a quoted field";
            return false;
        }
        if (i < bytes.size() && bytes[i] == '\r') {
            ++i;
        }
        if (i < bytes.size() && bytes[i] == '\n') {
            ++i;
            ++nLine;
        }
        if (!(row.size() == 1 && row[0].empty())) {  // an empty line
            rows.push_back(std::move(row));
            lines.push_back(nRowLine);
        }
    }
    return true;
}

bool ReadCsv(std::string_view bytes, std::vector<BaselineDevice>& devices, std::string& error) {
    std::vector<std::vector<std::string>> rows;
    std::vector<size_t> lines;
    if (!SplitCsv(bytes, rows, lines, error)) {
        return false;
    }
    if (rows.empty()) {
        error = "empty: neither JSON nor CSV";
        return false;
    }
    std::unordered_map<std::string, size_t> columns;
    for (size_t i = 0; i < rows[0].size(); ++i) {
        columns.emplace(rows[0][i], i);
    }
    if (columns.count("serial_number") == 0) {
        error =
            "line 1: neither JSON nor CSV with a serial_number column, as morva-find "
            "--json or --csv writes";
        return false;
    }
    std::vector<std::string> places;
    for (size_t r = 1; r < rows.size(); ++r) {
        BaselineDevice device;
        for (const FieldLimit& field : kFields) {
            const auto it = columns.find(field.pszName);
            // A spreadsheet may leave out a row's empty fields at its end.
            if (it != columns.end() && it->second < rows[r].size()) {
                device.*field.pText = rows[r][it->second];
            }
        }
        devices.push_back(std::move(device));
        places.push_back("line " + std::to_string(lines[r]));
    }
    return CheckDevices(devices, places, error);
}

// A device's text as the comparison takes it: as a report line shows it (without a
// closing line end, control characters as "?"), in UTF-8, on both sides alike.
std::string Comparable(const std::string& utf8) {
    return ShownInLine(utf8.c_str());
}

std::string ComparableOf(const char* pszCp1252) {
    return Cp1252ToUtf8(ShownInLine(pszCp1252));
}

}  // namespace

const std::string* BaselineText(const BaselineDevice& device, std::string_view field) {
    for (const FieldLimit& limit : kFields) {
        if (field == limit.pszName) {
            return &(device.*limit.pText);
        }
    }
    return nullptr;
}

bool ReadBaseline(std::string_view bytes, std::vector<BaselineDevice>& devices,
                  std::string& error) {
    devices.clear();
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);  // the byte order mark spreadsheets write
    }
    const size_t nFirst = bytes.find_first_not_of(" \t\r\n");
    if (nFirst == std::string_view::npos) {
        error = "empty: neither JSON nor CSV";
        return false;
    }
    return bytes[nFirst] == '{' || bytes[nFirst] == '[' ? ReadJson(bytes, devices, error)
                                                        : ReadCsv(bytes, devices, error);
}

bool BaselineComparison::Differs() const {
    if (!missing.empty()) {
        return true;
    }
    for (const BaselineMatch& match : listed) {
        if (match.status != BaselineStatus::Same) {
            return true;
        }
    }
    return false;
}

BaselineComparison CompareWithBaseline(const std::vector<ListedDevice>& devices,
                                       const std::vector<BaselineDevice>& baseline) {
    std::unordered_map<std::string, size_t> bySerial;
    std::unordered_map<std::string, size_t> byAddress;  // those without a serial number
    for (size_t i = 0; i < baseline.size(); ++i) {
        const std::string serial = Comparable(baseline[i].serialNumber);
        if (!serial.empty()) {
            bySerial.emplace(serial, i);
        } else {
            byAddress.emplace(Comparable(baseline[i].ipv4Address), i);
        }
    }
    BaselineComparison comparison;
    std::vector<bool> matched(baseline.size(), false);
    for (const ListedDevice& device : devices) {
        const DeviceEntry& entry = *device.pEntry;
        BaselineMatch match;
        const std::string serial = ComparableOf(entry.szSerialNumber);
        const auto& index = serial.empty() ? byAddress : bySerial;
        const auto it = index.find(serial.empty() ? std::string(entry.szIPv4Address) : serial);
        if (it != index.end() && !matched[it->second]) {
            matched[it->second] = true;
            const BaselineDevice& old = baseline[it->second];
            match.pBaseline = &old;
            const struct {
                const char* pszName;
                const std::string& before;
                std::string now;
            } fields[] = {
                {"model", old.model, ComparableOf(entry.szModel)},
                {"firmware", old.firmwareVersion, ComparableOf(entry.szFirmwareVersion)},
                {"host name", old.hostName, ComparableOf(entry.szHostName)},
                {"DNS name", old.dnsName, ComparableOf(entry.szDNSName)},
            };
            for (const auto& field : fields) {
                if (Comparable(field.before) != field.now) {
                    match.changes.push_back(std::string(field.pszName) + " " +
                                            Comparable(field.before) + " -> " + field.now);
                }
            }
            const bool bMoved = Comparable(old.ipv4Address) != entry.szIPv4Address;
            match.status = bMoved                   ? BaselineStatus::Moved
                           : !match.changes.empty() ? BaselineStatus::Changed
                                                    : BaselineStatus::Same;
        }
        comparison.listed.push_back(std::move(match));
    }
    for (size_t i = 0; i < baseline.size(); ++i) {
        if (!matched[i]) {
            comparison.missing.push_back(&baseline[i]);
        }
    }
    return comparison;
}

const char* BaselineStatusName(BaselineStatus status) {
    switch (status) {
        case BaselineStatus::Same:
            return "same";
        case BaselineStatus::New:
            return "new";
        case BaselineStatus::Moved:
            return "moved";
        case BaselineStatus::Changed:
            return "changed";
        case BaselineStatus::Missing:
            break;
    }
    return "missing";
}

void ReportBaseline(const char* pszFile, const std::vector<ListedDevice>& devices,
                    const BaselineComparison& comparison) {
    const bool bGerman = ReportInGerman();
    // The baseline's texts are UTF-8; the report's, Windows-1252.
    const auto named = [](const std::string& serial, const std::string& label) {
        std::string name = serial.empty() ? "(no serial number)" : serial;
        return label.empty() ? name : name + " (" + label + ")";
    };
    size_t nCounts[5] = {};
    for (size_t i = 0; i < devices.size(); ++i) {
        const BaselineMatch& match = comparison.listed[i];
        ++nCounts[static_cast<int>(match.status)];
        const DeviceEntry& entry = *devices[i].pEntry;
        const std::string name =
            named(ShownInLine(entry.szSerialNumber),
                  match.pBaseline != nullptr ? Utf8ToCp1252(match.pBaseline->label) : "");
        std::string changes;
        for (const std::string& change : match.changes) {
            changes += (changes.empty() ? "" : ", ") + Utf8ToCp1252(change);
        }
        switch (match.status) {
            case BaselineStatus::Same:
                break;
            case BaselineStatus::New:
                ReportWrappedF(bGerman ? "  neu: %s an %s\r\n" : "  new: %s at %s\r\n",
                               name.c_str(), entry.szIPv4Address);
                break;
            case BaselineStatus::Moved:
                ReportWrappedF(bGerman ? "  umgezogen: %s von %s nach %s%s%s\r\n"
                                       : "  moved: %s from %s to %s%s%s\r\n",
                               name.c_str(), Utf8ToCp1252(match.pBaseline->ipv4Address).c_str(),
                               entry.szIPv4Address, changes.empty() ? "" : "; ", changes.c_str());
                break;
            case BaselineStatus::Changed:
                ReportWrappedF(bGerman ? "  ge\xE4ndert: %s: %s\r\n" : "  changed: %s: %s\r\n",
                               name.c_str(), changes.c_str());
                break;
            case BaselineStatus::Missing:
                break;
        }
    }
    for (const BaselineDevice* pMissing : comparison.missing) {
        ReportWrappedF(
            bGerman ? "  fehlt: %s, zuletzt an %s\r\n" : "  missing: %s, last at %s\r\n",
            named(Utf8ToCp1252(pMissing->serialNumber), Utf8ToCp1252(pMissing->label)).c_str(),
            Utf8ToCp1252(pMissing->ipv4Address).c_str());
    }
    const auto count = [&](BaselineStatus status) {
        return static_cast<unsigned long>(nCounts[static_cast<int>(status)]);
    };
    ReportWrappedF(bGerman ? "Verglichen mit %s: %lu gleich, %lu neu, %lu umgezogen, %lu "
                             "ge\xE4ndert, %lu fehlen.\r\n"
                           : "Against %s: %lu same, %lu new, %lu moved, %lu changed, %lu "
                             "missing.\r\n",
                   pszFile, count(BaselineStatus::Same), count(BaselineStatus::New),
                   count(BaselineStatus::Moved), count(BaselineStatus::Changed),
                   static_cast<unsigned long>(comparison.missing.size()));
}
