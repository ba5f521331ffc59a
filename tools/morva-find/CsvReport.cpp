#include "CsvReport.h"

#include <string_view>

#include "DeviceFields.h"
#include "WebCheck.h"
#include "discovery/DeviceText.h"
#include "platform/text/Cp1252.h"

namespace {

// A field in double quotes when it holds a comma, a quote or a line break, quotes
// doubled. A device's text that starts like a formula (= + - @) gets a leading
// apostrophe, so a spreadsheet shows it instead of computing it.
std::string CsvField(std::string_view cp1252Text) {
    std::string text = Cp1252ToUtf8(cp1252Text);
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos) {
        text.insert(0, 1, '\'');
    }
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string DevicesAsCsv(const std::vector<ListedDevice>& devices,
                         const std::vector<ws::TcpAnswer>* pWeb) {
    std::string csv;
    const char* pszSeparator = "";
    for (const DeviceField& field : DeviceFields()) {
        csv += pszSeparator;
        csv += field.pszName;
        pszSeparator = ",";
    }
    if (pWeb != nullptr) {
        csv += ",web";
    }
    csv += "\r\n";
    for (size_t i = 0; i < devices.size(); ++i) {
        pszSeparator = "";
        for (const DeviceField& field : DeviceFields()) {
            const std::string value = field.pfnValue(devices[i]);
            csv += pszSeparator;
            // A control character in a device's text shows as "?", as in the report.
            csv += field.bUnquoted ? value : CsvField(ShownInLine(value.c_str()));
            pszSeparator = ",";
        }
        if (pWeb != nullptr) {
            csv += ",";
            csv += i < pWeb->size() ? WebAnswerName((*pWeb)[i]) : "";
        }
        csv += "\r\n";
    }
    return csv;
}
