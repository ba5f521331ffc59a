#include "BaselineReader.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Csv.h"
#include "JsonEvents.h"
#include "common/ProgramText.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Utf8.h"

namespace {

// More devices than any list that a search makes (it lists 65,536 at the most), even
// several merged: a list longer than this is no plant's, and reading on would only take
// memory.
constexpr size_t kMostDevices = 4 * 65536;

const char* NotADeviceList() {
    return ProgramText(
        "not a device list: a JSON object with a \"devices\" array, as morva-find --json "
        "writes, was expected",
        "keine Geräteliste: erwartet war ein JSON-Objekt mit einem Array \"devices\", wie "
        "morva-find --json es schreibt");
}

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
                                  : LineOfFile(n);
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
            error = place.Text() + ProgramText(": more than ", ": mehr als ") +
                    std::to_string(kMostDevices) +
                    ProgramText(
                        " devices, more than any plant's list (a search lists 65536 at "
                        "the most)",
                        " Geräte, mehr als die Liste jeder Anlage (eine Suche führt "
                        "höchstens 65536 auf)");
            return false;
        }
        for (const DeviceField& field : BaselineFields()) {
            if (!IsValidUtf8(device.*field.pText)) {
                error = place.Text() + ": " + field.pszName +
                        ProgramText(" is not UTF-8 text", " ist kein UTF-8-Text");
                return false;
            }
            if (CharactersOf(device.*field.pText) > field.nLongest) {
                error = place.Text() + ": " + field.pszName +
                        ProgramText(" is longer than ", " ist länger als ") +
                        std::to_string(field.nLongest) + ProgramText(" characters", " Zeichen");
                return false;
            }
        }
        std::string identity = IdentityOf(device);
        if (!m_seen.insert(identity).second) {
            const bool bNothing = device.serialNumber.empty() && device.ipv4Address.empty();
            error = place.Text() + ": ";
            if (bNothing) {
                error += ProgramText("a device without serial number and address",
                                     "ein Gerät ohne Seriennummer und Adresse");
            } else {
                error += identity;
            }
            error += ProgramText(" is there twice", " steht zweimal darin");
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
class JsonListReader : public JsonEvents {
public:
    JsonListReader(BaselineBuilder& builder, std::string& error)
        : m_builder(builder), m_error(error) {}

    bool HasDevices() const { return m_bSawDevices; }

    bool Null() override { return Scalar(nullptr); }
    bool Other() override { return Scalar(nullptr, true); }
    bool Text(std::string& text) override { return Scalar(&text); }
    bool StartObject() override { return Open(true); }
    bool StartArray() override { return Open(false); }
    bool Key(std::string& name) override {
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
    bool EndObject() override {
        --m_nDepth;
        if (m_nDepth == 2 && m_bInDevice) {
            m_bInDevice = false;
            return m_builder.Add(std::move(m_device), {m_pszInList, m_nIndex++}, m_error);
        }
        return true;
    }
    bool EndArray() override {
        --m_nDepth;
        if (m_nDepth == 1) {
            m_pszInList = nullptr;
        }
        return true;
    }

private:
    // Something else where the top object or one of its lists was expected.
    bool NoList() {
        m_error = m_pszList == nullptr || m_pszList == std::string_view("devices")
                      ? std::string(NotADeviceList())
                      : std::string("\"") + m_pszList +
                            ProgramText("\" is not an array", "\" ist kein Array");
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

    bool Scalar(std::string* pText, bool bOther = false) {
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
                m_device.*m_pField->pText = std::move(*pText);
                m_device.nKnown |= m_pField->nBit;
            }
            m_pField = nullptr;
        }
        return true;
    }

    bool NotAnObject() {
        m_error =
            Place{m_pszInList, m_nIndex}.Text() + ProgramText(": not an object", ": kein Objekt");
        return false;
    }
    bool NotAText() {
        m_error = Place{m_pszInList, m_nIndex}.Text() + ": " + m_pField->pszName +
                  ProgramText(" is not a text", " ist kein Text");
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

// Where the parser stopped (nByte bytes read), as an editor shows it: "line 3, column 17",
// the column counted in characters.
std::string LineAndColumn(std::string_view bytes, size_t nByte) {
    const size_t nAt = std::min(nByte > 0 ? nByte - 1 : 0, bytes.size());
    size_t nLine = 1;
    size_t nLineStart = 0;
    for (size_t i = 0; i < nAt; ++i) {
        if (bytes[i] == '\n') {
            ++nLine;
            nLineStart = i + 1;
        }
    }
    return LineOfFile(nLine) + ProgramText(", column ", ", Spalte ") +
           std::to_string(CharactersOf(bytes.substr(nLineStart, nAt - nLineStart)) + 1);
}

bool ReadJson(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
    BaselineBuilder builder(devices);
    JsonListReader reader(builder, error);
    // The list's own faults stop the reader before the text is read to its end; a text
    // that is no JSON is told by the parser.
    JsonSyntaxError syntax;
    if (!ReadJsonEvents(bytes, reader, syntax) && error.empty()) {
        error = LineAndColumn(bytes, syntax.nByte) + ProgramText(": not JSON (", ": kein JSON (") +
                syntax.why + ")";
        return false;
    }
    if (!error.empty()) {
        return false;
    }
    if (!reader.HasDevices()) {
        error = NotADeviceList();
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
            return true;  // with a serial_number column, as ReadCsv found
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

// The header line's fields, split by the separator.
std::vector<std::string> HeaderFields(std::string_view bytes, char cSeparator) {
    struct First {
        static bool OnRow(CsvRow& row, void* pContext, std::string&) {
            *static_cast<std::vector<std::string>*>(pContext) = std::move(row.fields);
            return false;  // the first row is enough
        }
    };
    std::vector<std::string> fields;
    std::string ignored;
    ReadCsvRows(bytes.substr(0, bytes.find('\n')), cSeparator, First::OnRow, &fields, ignored);
    return fields;
}

// What a header line without a serial_number column holds, for the refusal: its names
// and the separator they seem to be split by, or the line itself.
std::string NoSerialColumn(std::string_view bytes) {
    std::string_view line = bytes.substr(0, bytes.find('\n'));
    while (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    char cSeen = 0;
    size_t nMost = 0;
    for (const char c : std::string_view(",;\t|:")) {
        const auto nCount = static_cast<size_t>(std::count(line.begin(), line.end(), c));
        if (nCount > nMost) {
            nMost = nCount;
            cSeen = c;
        }
    }
    std::string seen;
    if (cSeen == ',' || cSeen == ';' || cSeen == '\t') {
        for (const std::string& field : HeaderFields(bytes, cSeen)) {
            seen += (seen.empty() ? "'" : ", '") + field.substr(0, 40) + "'";
        }
        seen = ProgramText("the first line names ", "die erste Zeile nennt ") + seen +
               ProgramText(" (separated by ", " (getrennt durch ") +
               (cSeen == '\t' ? std::string(ProgramText("tabs", "Tabulatoren"))
                              : std::string("'") + cSeen + "'") +
               ")";
    } else {
        seen = ProgramText("the first line is '", "die erste Zeile ist '") +
               std::string(line.substr(0, 60)) + "'";
        if (cSeen != 0) {
            seen += ProgramText(" (separated by '", " (getrennt durch '");
            seen += cSeen;
            seen += "'?)";
        }
    }
    return LineOfFile(1) +
           ProgramText(
               ": neither JSON nor CSV with a serial_number column, as morva-find "
               "--json or --csv writes: ",
               ": weder JSON noch CSV mit einer Spalte serial_number, wie morva-find "
               "--json oder --csv es schreibt: ") +
           seen;
}

bool ReadCsv(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
    // The header line tells the separator: the one that makes a serial_number column.
    char cSeparator = 0;
    for (const char c : {',', ';', '\t'}) {
        const std::vector<std::string> header = HeaderFields(bytes, c);
        if (cSeparator == 0 &&
            std::find(header.begin(), header.end(), "serial_number") != header.end()) {
            cSeparator = c;
        }
    }
    if (cSeparator == 0) {
        error = NoSerialColumn(bytes);
        return false;
    }
    BaselineBuilder builder(devices);
    CsvListReader reader{builder, {}, false};
    if (!ReadCsvRows(bytes, cSeparator, CsvListReader::OnRow, &reader, error)) {
        return false;
    }
    if (!reader.bHeaderRead) {
        error = ProgramText("empty: neither JSON nor CSV", "leer: weder JSON noch CSV");
        return false;
    }
    return true;
}

// UTF-16 text (after its byte order mark), as a spreadsheet's "Unicode text" saves it,
// in UTF-8. False, with where, for a text that is no UTF-16.
bool Utf16ToUtf8(std::string_view bytes, bool bBigEndian, std::string& utf8, std::string& error) {
    if (bytes.size() % 2 != 0) {
        error = ProgramText("not UTF-16 text: an odd number of bytes",
                            "kein UTF-16-Text: eine ungerade Zahl von Bytes");
        return false;
    }
    const auto unit = [&](size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bBigEndian ? first << 8 | second : second << 8 | first);
    };
    utf8.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char32_t codePoint = unit(i);
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 3 < bytes.size() &&
            unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            error = ProgramText("not UTF-16 text: a lone surrogate at byte ",
                                "kein UTF-16-Text: ein einzelnes Surrogat bei Byte ") +
                    std::to_string(i + 2);
            return false;
        }
        AppendUtf8(utf8, codePoint);
    }
    return true;
}

}  // namespace

bool ReadBaseline(std::string_view bytes, std::vector<Device>& devices, std::string& error) {
    devices.clear();
    error.clear();
    // The text as spreadsheets save it: UTF-16 by its byte order mark ("Unicode text"),
    // UTF-8 with or without one, or (CSV only) Windows-1252 where it is not UTF-8.
    std::string decoded;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        if (!Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE', decoded, error)) {
            return false;
        }
        bytes = decoded;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    const size_t nFirst = bytes.find_first_not_of(" \t\r\n");
    if (nFirst == std::string_view::npos) {
        error = ProgramText("empty: neither JSON nor CSV", "leer: weder JSON noch CSV");
        return false;
    }
    if (bytes[nFirst] == '{' || bytes[nFirst] == '[') {
        return ReadJson(bytes, devices, error);  // JSON is UTF-8 (RFC 8259)
    }
    if (!IsValidUtf8(bytes)) {
        decoded = Cp1252ToUtf8(bytes);
        bytes = decoded;
    }
    return ReadCsv(bytes, devices, error);
}
