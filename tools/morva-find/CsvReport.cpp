#include "CsvReport.h"

#include <string_view>

#include "DeviceFields.h"
#include "WebCheck.h"
#include "discovery/DeviceText.h"
#include "platform/text/Cp1252.h"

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

std::string CsvDeviceFields(const std::vector<std::string>& values) {
    std::string csv;
    const auto fields = DeviceFields();
    for (size_t n = 0; n < fields.size() && n < values.size(); ++n) {
        csv += n == 0 ? "" : ",";
        // A control character in a device's text shows as "?", as in the report.
        csv += fields[n].bUnquoted ? values[n] : CsvField(ShownInLine(values[n].c_str()));
    }
    return csv;
}

void WriteDevicesAsCsv(const TextSink& write, const std::vector<ListedDevice>& devices,
                       const std::vector<ws::TcpAnswer>* pWeb,
                       const BaselineComparison* pBaseline) {
    // Written a row at a time: the text is never held whole, however many devices.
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
    if (pBaseline != nullptr) {
        csv += ",baseline,label";
    }
    csv += "\r\n";
    write(csv);
    for (size_t i = 0; i < devices.size(); ++i) {
        csv = CsvDeviceFields(DeviceValuesOf(devices[i]));
        if (pWeb != nullptr) {
            csv += ",";
            csv += i < pWeb->size() ? WebAnswerName((*pWeb)[i]) : "";
        }
        if (pBaseline != nullptr) {
            const BaselineMatch& match = pBaseline->listed[i];
            csv += std::string(",") + BaselineStatusName(match.status) + ",";
            csv += match.pBaseline != nullptr ? CsvField(Utf8ToCp1252(match.pBaseline->label)) : "";
        }
        csv += "\r\n";
        write(csv);
    }
    if (pBaseline == nullptr) {
        return;
    }
    // The baseline's devices that did not answer: what the baseline knows of them.
    for (const BaselineDevice* pDevice : pBaseline->missing) {
        csv.clear();
        pszSeparator = "";
        for (const DeviceField& field : DeviceFields()) {
            const std::string* pText = BaselineText(*pDevice, field.pszName);
            csv += pszSeparator;
            csv += pText != nullptr ? CsvField(Utf8ToCp1252(*pText)) : "";
            pszSeparator = ",";
        }
        csv += pWeb != nullptr ? "," : "";
        csv += ",missing," + CsvField(Utf8ToCp1252(pDevice->label)) + "\r\n";
        write(csv);
    }
}

std::string DevicesAsCsv(const std::vector<ListedDevice>& devices,
                         const std::vector<ws::TcpAnswer>* pWeb,
                         const BaselineComparison* pBaseline) {
    std::string csv;
    WriteDevicesAsCsv([&csv](std::string_view text) { csv += text; }, devices, pWeb, pBaseline);
    return csv;
}
