#include "CsvReport.h"

#include <string_view>

#include "platform/Cp1252.h"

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

std::string DevicesAsCsv(const CDeviceInfo& info) {
    std::string csv =
        "manufacturer,product,model,serial_number,host_name,dns_name,ipv4_address,source_port,"
        "firmware_version\r\n";
    for (int i = 0; i < info.m_nDevices && i < kMaxDevices; ++i) {
        const DeviceEntry& device = info.m_Devices[i];
        csv += CsvField(device.szManufacturer) + "," + CsvField(device.szProduct) + "," +
               CsvField(device.szModel) + "," + CsvField(device.szSerialNumber) + "," +
               CsvField(device.szHostName) + "," + CsvField(device.szDNSName) + "," +
               CsvField(device.szIPv4Address) + "," +
               std::to_string(ws::ntohs(device.addrIPv4.sin_port)) + "," +
               CsvField(device.szFirmwareVersion) + "\r\n";
    }
    return csv;
}
