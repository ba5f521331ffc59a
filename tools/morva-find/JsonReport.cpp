/*
 * Turns a device listing, its messages and an optional baseline comparison into one JSON object.
 * JsonString takes Windows-1252 text and makes it UTF-8, so baseline text, held in UTF-8, is
 * converted to Windows-1252 before it is passed on. WriteDevicesAsJson builds the object in pieces
 * and gives them to a sink in order; DevicesAsJson runs it with a sink that joins them into one
 * string.
 */
#include "JsonReport.h"

#include <cstdio>
#include <string_view>

#include "DeviceFields.h"
#include "WebCheck.h"
#include "platform/text/Cp1252.h"

// Converts before escaping, so the loop sees UTF-8 bytes: 0xE9 becomes 0xC3 0xA9, and both are
// copied as they are.
std::string JsonString(std::string_view cp1252Text) {
    std::string out = "\"";
    for (const char c : Cp1252ToUtf8(cp1252Text)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the cast, bytes from 0x80 up would compare below 0x20 where char is
                // signed and be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char szEscape[8];
                    std::snprintf(szEscape, sizeof szEscape, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += szEscape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string JsonDeviceMembers(const std::vector<std::string>& values) {
    std::string json;
    const auto fields = DeviceFields();
    // Values match fields by position, and the shorter list ends the loop.
    for (size_t n = 0; n < fields.size() && n < values.size(); ++n) {
        json += n == 0 ? "" : ",";
        json += JsonString(fields[n].pszName) + ":";
        // An unquoted value is written raw and has to be valid JSON already; an empty one becomes
        // null, since nothing after the colon would break the object.
        json += !fields[n].bUnquoted ? JsonString(values[n])
                : values[n].empty()  ? "null"
                                     : values[n];
    }
    return json;
}

void WriteDevicesAsJson(const TextSink& write, const std::vector<ListedDevice>& devices,
                        const CDeviceInfo& info, int nErrors, int nWarnings,
                        const std::vector<ReportMessage>& messages,
                        const std::vector<ws::TcpAnswer>* pWeb,
                        const BaselineComparison* pBaseline) {
    // Written a device at a time: the text is never held whole, however many devices.
    std::string json = "{\"devices\":[";
    for (size_t i = 0; i < devices.size(); ++i) {
        json += i == 0 ? "{" : ",{";
        json += JsonDeviceMembers(DeviceValuesOf(devices[i]));
        // Answers may be fewer than devices; a device past their end gets no "web" member.
        if (pWeb != nullptr && i < pWeb->size()) {
            json += ",\"web\":" + JsonString(WebAnswerName((*pWeb)[i]));
        }
        if (pBaseline != nullptr) {
            // Read by the device's index, so listed must match devices in order and length.
            const BaselineMatch& match = pBaseline->listed[i];
            json += ",\"baseline\":" + JsonString(BaselineStatusName(match.status));
            if (match.pBaseline != nullptr && !match.pBaseline->label.empty()) {
                json += ",\"label\":" + JsonString(Utf8ToCp1252(match.pBaseline->label));
            }
        }
        json += "}";
        // The first piece also carries the object's opening; with no devices that opening waits in
        // json for the next write.
        write(json);
        json.clear();
    }
    if (pBaseline != nullptr) {
        json += "],\"missing\":[";
        for (size_t i = 0; i < pBaseline->missing.size(); ++i) {
            const BaselineDevice& device = *pBaseline->missing[i];
            json += i == 0 ? "{" : ",{";
            for (const char* pszName : {"serial_number", "ipv4_address", "model", "host_name",
                                        "dns_name", "firmware_version", "label"}) {
                // The result of BaselineText is dereferenced directly, so each name in the list
                // above must be one it can find.
                json += JsonString(pszName) + ":" +
                        JsonString(Utf8ToCp1252(*BaselineText(device, pszName))) + ",";
            }
            json += "\"baseline\":\"missing\"}";
            write(json);
            json.clear();
        }
    }
    // This bracket closes "missing" when there is a baseline and "devices" when there is none.
    json += "],\"not_listed\":" + std::to_string(info.m_nUnlistedDevices);
    json += std::string(",\"not_listed_at_least\":") + (info.m_bUnlistedAtLeast ? "true" : "false");
    json += ",\"errors\":" + std::to_string(nErrors);
    json += ",\"warnings\":" + std::to_string(nWarnings) + ",\"messages\":[";
    for (size_t i = 0; i < messages.size(); ++i) {
        json += i == 0 ? "{" : ",{";
        json += "\"kind\":" + JsonString(messages[i].kind);
        json += ",\"text\":" + JsonString(messages[i].text);
        if (!messages[i].location.empty()) {
            json += ",\"location\":" + JsonString(messages[i].location);
        }
        json += "}";
    }
    json += "]}";
    write(json);
}

std::string DevicesAsJson(const std::vector<ListedDevice>& devices, const CDeviceInfo& info,
                          int nErrors, int nWarnings, const std::vector<ReportMessage>& messages,
                          const std::vector<ws::TcpAnswer>* pWeb,
                          const BaselineComparison* pBaseline) {
    std::string json;
    // The sink appends to the local json by reference, so the pieces join in the order they are
    // written.
    WriteDevicesAsJson([&json](std::string_view text) { json += text; }, devices, info, nErrors,
                       nWarnings, messages, pWeb, pBaseline);
    return json;
}
