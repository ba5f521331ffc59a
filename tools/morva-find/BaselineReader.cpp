#include "BaselineReader.h"

#include <nlohmann/json.hpp>

#include <unordered_map>
#include <unordered_set>

#include "Csv.h"
#include "platform/text/Utf8.h"

namespace {

// More devices than any list that a search makes (it lists 65,536 at the most), even
// several merged: a list longer than this is no plant's, and reading on would only take
// memory.
constexpr size_t kMostDevices = 4 * 65536;

constexpr char kNotADeviceList[] =
    "not a device list: a JSON object with a \"devices\" array, as morva-find --json writes, "
    "was expected";

size_t CharactersOf(std::string_view utf8) {
    size_t nCharacters = 0;
    for (const char c : utf8) {
        nCharacters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return nCharacters;
}

// Where a device stands in its file, for a message: "devices[3]" or "line 7".
struct Place {
    const char* pszList;  // null: a CSV line
    size_t n;
    std::string Text() const {
        return pszList != nullptr ? std::string(pszList) + "[" + std::to_string(n) + "]"
                                  : "line " + std::to_string(n);
    }
};

// The list's devices as they are read, each checked when it is added: each field is UTF-8
// text that fits its record's field, no device is there twice, and there are not more of
// them than any plant has. A file is refused at its first fault, having kept no more than
// what it held before.
class BaselineBuilder {
public:
    explicit BaselineBuilder(std::vector<Device>& devices) : m_devices(devices) {}

    bool Add(Device&& device, const Place& place, std::string& error) {
        if (m_devices.size() >= kMostDevices) {
            error = place.Text() + ": more than " + std::to_string(kMostDevices) +
                    " devices, more than any plant's list (a search lists 65536 at the most)";
            return false;
        }
        for (const DeviceField& field : BaselineFields()) {
            if (!IsValidUtf8(device.*field.pText)) {
                error = place.Text() + ": " + field.pszName + " is not UTF-8 text";
                return false;
            }
            if (CharactersOf(device.*field.pText) > field.nLongest) {
                error = place.Text() + ": " + field.pszName + " is longer than " +
                        std::to_string(field.nLongest) + " characters";
                return false;
            }
        }
        std::string identity = IdentityOf(device);
        if (!m_seen.insert(identity).second) {
            const bool bNothing = device.serialNumber.empty() && device.ipv4Address.empty();
            error = place.Text() + ": " +
                    (bNothing ? "a device without serial number and address" : identity) +
                    " is there twice";
            return false;
        }
        m_devices.push_back(std::move(device));
        return true;
    }

private:
    std::vector<Device>& m_devices;
    std::unordered_set<std::string> m_seen;
};

// A JSON list read as it is parsed, its devices going straight to the builder; nothing
// of the document is kept but the device being read. The lists are the top object's
// "devices" and (an earlier comparison's) "missing" arrays; of a device, the baseline's
// fields, each a text or null; everything else is passed over.
class JsonListReader : public nlohmann::json_sax<nlohmann::json> {
public:
    JsonListReader(BaselineBuilder& builder, std::string& error)
        : m_builder(builder), m_error(error) {}

    bool HasDevices() const { return m_bSawDevices; }
    // Set when the text is no JSON: where it stopped being one, and why.
    size_t m_nSyntaxByte = 0;
    std::string m_syntax;

    bool null() override { return Scalar(nullptr); }
    bool boolean(bool) override { return Scalar(nullptr, true); }
    bool number_integer(number_integer_t) override { return Scalar(nullptr, true); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(nullptr, true); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(nullptr, true); }
    bool string(string_t& text) override { return Scalar(&text); }
    bool binary(binary_t&) override { return Scalar(nullptr, true); }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        if (m_nDepth == 1) {
            m_pszList = name == "devices" ? "devices" : name == "missing" ? "missing" : nullptr;
        } else if (m_nDepth == 3 && m_bInDevice) {
            m_pField = nullptr;
            for (const DeviceField& field : BaselineFields()) {
                m_pField = name == field.pszName ? &field : m_pField;
            }
        }
        return true;
    }
    bool end_object() override {
        --m_nDepth;
        if (m_nDepth == 2 && m_bInDevice) {
            m_bInDevice = false;
            return m_builder.Add(std::move(m_device), {m_pszInList, m_nIndex++}, m_error);
        }
        return true;
    }
    bool end_array() override {
        --m_nDepth;
        if (m_nDepth == 1) {
            m_pszInList = nullptr;
        }
        return true;
    }
    bool parse_error(std::size_t nByte, const std::string&,
                     const nlohmann::detail::exception& error) override {
        m_nSyntaxByte = nByte;
        // "... syntax error while parsing object - unexpected end of input; expected '}'"
        const std::string what = error.what();
        const size_t nDash = what.rfind(" - ");
        m_syntax = nDash != std::string::npos ? what.substr(nDash + 3) : what;
        return false;
    }

private:
    // Something else where the top object or one of its lists was expected.
    bool NoList() {
        m_error = m_pszList == nullptr || m_pszList == std::string_view("devices")
                      ? std::string(kNotADeviceList)
                      : std::string("\"") + m_pszList + "\" is not an array";
        return false;
    }

    bool Open(bool bObject) {
        ++m_nDepth;
        if (m_nDepth == 1) {
            return bObject || NoList();
        }
        if (m_nDepth == 2 && m_pszList != nullptr) {
            if (bObject) {
                return NoList();
            }
            m_bSawDevices = m_bSawDevices || m_pszList == std::string_view("devices");
            m_pszInList = m_pszList;
            m_pszList = nullptr;
            m_nIndex = 0;
            return true;
        }
        if (m_nDepth == 3 && m_pszInList != nullptr) {
            if (!bObject) {
                return NotAnObject();
            }
            m_bInDevice = true;
            m_device = Device();
            m_device.nKnown = 0;  // what its keys give
            return true;
        }
        if (m_nDepth == 4 && m_bInDevice && m_pField != nullptr) {
            return NotAText();
        }
        return true;
    }

    bool Scalar(const std::string* pText, bool bOther = false) {
        if (m_nDepth == 1 && m_pszList != nullptr) {
            return NoList();
        }
        if (m_nDepth == 2 && m_pszInList != nullptr) {
            return NotAnObject();
        }
        if (m_nDepth == 3 && m_bInDevice && m_pField != nullptr) {
            if (bOther) {
                return NotAText();
            }
            if (pText != nullptr) {
                m_device.*m_pField->pText = *pText;
                m_device.nKnown |= m_pField->nBit;
            }
            m_pField = nullptr;
        }
        return true;
    }

    bool NotAnObject() {
        m_error = Place{m_pszInList, m_nIndex}.Text() + ": not an object";
        return false;
    }
    bool NotAText() {
        m_error = Place{m_pszInList, m_nIndex}.Text() + ": " + m_pField->pszName + " is not a text";
        return false;
    }

    BaselineBuilder& m_builder;
    std::string& m_error;
    int m_nDepth = 0;
    const char* m_pszList = nullptr;    // the top object's key just read, if a list's
    const char* m_pszInList = nullptr;  // the list whose array is open
    size_t m_nIndex = 0;                // the device's place in it
    bool m_bSawDevices = false;
    bool m_bInDevice = false;
    const DeviceField* m_pField = nullptr;  // the device's key just read, if a field's
    Device m_device;
};

bool ReadJson(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
    BaselineBuilder builder(devices);
    JsonListReader reader(builder, error);
    // The list's own faults stop the reader before the text is read to its end; a text
    // that is no JSON is told by the parser.
    if (!nlohmann::json::sax_parse(bytes, &reader) && error.empty()) {
        error =
            "byte " + std::to_string(reader.m_nSyntaxByte) + ": not JSON (" + reader.m_syntax + ")";
        return false;
    }
    if (!error.empty()) {
        return false;
    }
    if (!reader.HasDevices()) {
        error = kNotADeviceList;
        return false;
    }
    return true;
}

// The CSV list, row by row: its header names the columns, each later row is a device.
struct CsvListReader {
    BaselineBuilder& builder;
    std::unordered_map<std::string, size_t> columns;
    bool bHeaderRead = false;

    static bool OnRow(CsvRow& row, void* pContext, std::string& error) {
        auto& reader = *static_cast<CsvListReader*>(pContext);
        if (!reader.bHeaderRead) {
            reader.bHeaderRead = true;
            for (size_t i = 0; i < row.fields.size(); ++i) {
                reader.columns.emplace(row.fields[i], i);
            }
            if (reader.columns.count("serial_number") == 0) {
                error =
                    "line 1: neither JSON nor CSV with a serial_number column, as morva-find "
                    "--json or --csv writes";
                return false;
            }
            return true;
        }
        Device device;
        device.nKnown = 0;  // what its columns give
        for (const DeviceField& field : BaselineFields()) {
            const auto it = reader.columns.find(field.pszName);
            if (it == reader.columns.end()) {
                continue;
            }
            device.nKnown |= field.nBit;
            // A spreadsheet may leave out a row's empty fields at its end.
            if (it->second < row.fields.size()) {
                device.*field.pText = std::move(row.fields[it->second]);
            }
        }
        return reader.builder.Add(std::move(device), {nullptr, row.nLine}, error);
    }
};

bool ReadCsv(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
    BaselineBuilder builder(devices);
    CsvListReader reader{builder, {}, false};
    if (!ReadCsvRows(bytes, CsvListReader::OnRow, &reader, error)) {
        return false;
    }
    if (!reader.bHeaderRead) {
        error = "empty: neither JSON nor CSV";
        return false;
    }
    return true;
}

}  // namespace

bool ReadBaseline(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
    devices.clear();
    error.clear();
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
