/*
 * Writes search results and watch events as JSON by joining strings, with no document tree in
 * between. JsonString quotes the text, and SchemaMember and SiteMember end in a comma when they
 * give anything, so another member has to follow them. PrintSearch hands its object to m_out in
 * pieces that make valid JSON only together, whereas each watch call hands over one complete line.
 * Device fields go out as they are held, while message texts are first converted from
 * Windows-1252.
 */
#include "JsonPrinter.h"

#include "Json.h"
#include "WebCheck.h"
#include "platform/text/Cp1252.h"

std::string JsonDeviceMembers(const Device& device) {
    std::string json;
    for (const DeviceField& field : DeviceFields()) {
        const std::string& value = device.*field.pText;
        json += json.empty() ? "" : ",";
        json += JsonString(field.pszName) + ":";
        // A field marked bUnquoted goes in raw, so its value must already be valid JSON, such as a
        // number; an empty one becomes null.
        json += !field.bUnquoted ? JsonString(value) : value.empty() ? "null" : value;
    }
    return json;
}

namespace {

std::string MissingMembers(const Device& device) {
    std::string json;
    for (const DeviceField& field : BaselineFields()) {
        // Each member brings its own comma, since "baseline" follows. Every value is quoted here,
        // whatever bUnquoted says.
        json += JsonString(field.pszName) + ":" + JsonString(device.*field.pText) + ",";
    }
    return json + "\"baseline\":\"missing\"";
}

// {"ipv4_address":"10.77.1.11","firmware_version":"1.0"}: what a device had before.
std::string PreviousObject(const std::vector<FieldChange>& previous) {
    std::string json = "{";
    for (size_t n = 0; n < previous.size(); ++n) {
        json += n == 0 ? "" : ",";
        json += JsonString(previous[n].pField->pszName) + ":" + JsonString(previous[n].before);
    }
    return json + "}";
}

std::string MessageObject(const RecordedMessage& message) {
    std::string json = "{\"kind\":" + JsonString(MessageKindName(message.kind));
    json += ",\"text\":" + JsonString(Cp1252ToUtf8(message.text));
    if (!message.location.empty()) {
        json += ",\"location\":" + JsonString(Cp1252ToUtf8(message.location));
    }
    // The two go together: if only one is known, the other is written as an empty string.
    if (!message.serialNumber.empty() || !message.ipv4Address.empty()) {
        json += ",\"serial_number\":" + JsonString(message.serialNumber);
        json += ",\"ipv4_address\":" + JsonString(message.ipv4Address);
    }
    return json + "}";
}

}  // namespace

std::string JsonPrinter::SchemaMember() {
    return "\"schema_version\":" + std::to_string(kJsonSchemaVersion) + ",";
}

std::string JsonPrinter::SiteMember() const {
    return m_site.empty() ? std::string() : "\"site\":" + JsonString(m_site) + ",";
}

// The buffer carries the object's opening into the first device's piece. With no devices it is
// still there when the closing bracket is added, giving "devices":[].
void JsonPrinter::PrintSearch(const SearchResult& result) {
    const std::string site = SiteMember();
    std::string json = "{" + SchemaMember() + site + "\"devices\":[";
    for (size_t i = 0; i < result.listed.size(); ++i) {
        json += i == 0 ? "{" : ",{";
        json += site;
        json += JsonDeviceMembers(DeviceOf(result.listed[i]));
        // A device beyond the end of pWeb gets no "web" member.
        if (result.pWeb != nullptr && i < result.pWeb->size()) {
            json += ",\"web\":" + JsonString(WebAnswerName((*result.pWeb)[i]));
        }
        // The comparison's listed must hold an entry for each device, in the same order, as it is
        // read by the same index.
        if (result.pBaseline != nullptr) {
            // Every device has its label, empty when the list gives none, and a moved
            // or changed one what it had in the list.
            const BaselineMatch& match = result.pBaseline->listed[i];
            json += ",\"baseline\":" + JsonString(BaselineStatusName(match.status));
            json += ",\"label\":" +
                    JsonString(match.pBaseline != nullptr ? match.pBaseline->label : "");
            if (match.status == BaselineStatus::Moved || match.status == BaselineStatus::Changed) {
                json += ",\"previous\":" + PreviousObject(PreviousOf(match));
            }
        }
        json += "}";
        m_out(json);
        json.clear();
    }
    if (result.pBaseline != nullptr) {
        // Closes "devices" and opens "missing"; the bracket before "not_listed" below then closes
        // whichever array is open.
        json += "],\"missing\":[";
        for (size_t i = 0; i < result.pBaseline->missing.size(); ++i) {
            json += i == 0 ? "{" : ",{";
            json += site;
            json += MissingMembers(*result.pBaseline->missing[i]) + "}";
            m_out(json);
            json.clear();
        }
    }
    const SearchRecord& record = result.record;
    json += "],\"not_listed\":" + std::to_string(record.LeftOut());
    json += std::string(",\"not_listed_at_least\":") + (record.LeftOutAtLeast() ? "true" : "false");
    json += ",\"errors\":" + std::to_string(record.Errors());
    json += ",\"warnings\":" + std::to_string(record.Warnings()) + ",\"messages\":[";
    for (size_t i = 0; i < record.Messages().size(); ++i) {
        json += i == 0 ? "" : ",";
        json += MessageObject(record.Messages()[i]);
    }
    // The counts and all messages go out together in this last piece, which also ends the line.
    m_out(json + "]}\n");
}

// JsonString escapes line breaks within quoted text, so a reader can split the output at the one
// written after the closing brace.
void JsonPrinter::PrintWatchEvent(const std::string& time, const WatchEvent& event) {
    std::string json = "{\"event\":" + JsonString(WatchEventName(event.kind)) +
                       ",\"time\":" + JsonString(time) + "," + SchemaMember() + SiteMember() +
                       JsonDeviceMembers(event.device) +
                       ",\"label\":" + JsonString(event.device.label);
    if (!event.previous.empty()) {
        json += ",\"previous\":" + PreviousObject(event.previous);
    }
    m_out(json + "}\n");
}

void JsonPrinter::PrintWatchMessage(const std::string& time, const WatchMessage& message) {
    std::string json = "{\"event\":" + JsonString(WatchMessageName(message.kind)) +
                       ",\"time\":" + JsonString(time) + "," + SchemaMember() + SiteMember() +
                       "\"text\":" + JsonString(Cp1252ToUtf8(message.text));
    if (const Device* pDevice = message.pDevice) {
        json += ",\"serial_number\":" + JsonString(pDevice->serialNumber);
        json += ",\"ipv4_address\":" + JsonString(pDevice->ipv4Address);
        json += ",\"label\":" + JsonString(pDevice->label);
    }
    m_out(json + "}\n");
}
