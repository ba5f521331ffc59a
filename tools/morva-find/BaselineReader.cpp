#include "BaselineReader.h"

#include <nlohmann/json.hpp>

#include <unordered_map>
#include <unordered_set>

#include "Csv.h"
#include "platform/text/Utf8.h"

namespace {

size_t CharactersOf(std::string_view utf8) {
    size_t nCharacters = 0;
    for (const char c : utf8) {
        nCharacters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return nCharacters;
}

// Each field is UTF-8 text that fits its record's field; no device twice.
bool CheckDevices(const std::vector<Device>& devices, const std::vector<std::string>& places,
                  std::string& error) {
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < devices.size(); ++i) {
        for (const DeviceField& field : BaselineFields()) {
            if (!IsValidUtf8(devices[i].*field.pText)) {
                error = places[i] + ": " + field.pszName + " is not UTF-8 text";
                return false;
            }
            if (CharactersOf(devices[i].*field.pText) > field.nLongest) {
                error = places[i] + ": " + field.pszName + " is longer than " +
                        std::to_string(field.nLongest) + " characters";
                return false;
            }
        }
        std::string identity = IdentityOf(devices[i]);
        if (!seen.insert(identity).second) {
            error = places[i] + ": " + identity + " is there twice";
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

// One device of a JSON list: its baseline fields, each a text or null.
bool ReadJsonDevice(const nlohmann::json& object, const std::string& place, Device& device,
                    std::string& error) {
    if (!object.is_object()) {
        error = place + ": not an object";
        return false;
    }
    for (const DeviceField& field : BaselineFields()) {
        const auto it = object.find(field.pszName);
        if (it == object.end() || it->is_null()) {
            continue;
        }
        if (!it->is_string()) {
            error = place + ": " + field.pszName + " is not a text";
            return false;
        }
        device.*field.pText = it->get<std::string>();
    }
    return true;
}

bool ReadJson(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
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
            Device device;
            if (!ReadJsonDevice(list[i], place, device, error)) {
                return false;
            }
            devices.push_back(std::move(device));
            places.push_back(place);
        }
    }
    return CheckDevices(devices, places, error);
}

bool ReadCsv(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
    std::vector<CsvRow> rows;
    if (!SplitCsv(bytes, rows, error)) {
        return false;
    }
    if (rows.empty()) {
        error = "empty: neither JSON nor CSV";
        return false;
    }
    std::unordered_map<std::string, size_t> columns;
    for (size_t i = 0; i < rows[0].fields.size(); ++i) {
        columns.emplace(rows[0].fields[i], i);
    }
    if (columns.count("serial_number") == 0) {
        error =
            "line 1: neither JSON nor CSV with a serial_number column, as morva-find "
            "--json or --csv writes";
        return false;
    }
    std::vector<std::string> places;
    for (size_t r = 1; r < rows.size(); ++r) {
        Device device;
        for (const DeviceField& field : BaselineFields()) {
            const auto it = columns.find(field.pszName);
            // A spreadsheet may leave out a row's empty fields at its end.
            if (it != columns.end() && it->second < rows[r].fields.size()) {
                device.*field.pText = rows[r].fields[it->second];
            }
        }
        devices.push_back(std::move(device));
        places.push_back("line " + std::to_string(rows[r].nLine));
    }
    return CheckDevices(devices, places, error);
}

}  // namespace

bool ReadBaseline(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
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
