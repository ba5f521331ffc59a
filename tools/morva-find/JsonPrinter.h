// The JSON printer. A single search: one object,
// {"schema_version":1,"devices":[{...}],"not_listed":N,"not_listed_at_least":B,"errors":N,"warnings":N,
// "messages":[{...}]}, devices in the listing's order, messages in the order written,
// with a baseline also "baseline" and "label" for each device and a "missing" array. A
// watch: JSON Lines, an object a line for each event and message.
#pragma once

#include <string>

#include "Printer.h"

// The version of the JSON schemas (docs/schema/) that the output follows, given by the
// "schema_version" member of the search's object and of every JSON Lines object. It
// grows when a member is removed, renamed or changes its meaning or type; a member added
// leaves it as it is.
inline constexpr int kJsonSchemaVersion = 1;

// A device's fields as the members of a JSON object, without braces.
std::string JsonDeviceMembers(const Device& device);

class JsonPrinter : public Printer {
public:
    // site: a "site" member first in the search's object, each device and each line.
    explicit JsonPrinter(TextSink out, std::string site = {})
        : m_out(std::move(out)), m_site(std::move(site)) {}

    // Written a device at a time: the text is never held whole, however many devices.
    void PrintSearch(const SearchResult& result) override;
    void PrintWatchEvent(const std::string& time, const WatchEvent& event) override;
    void PrintWatchMessage(const std::string& time, const WatchMessage& message) override;

private:
    // "\"site\":\"A\"," before an object's members, or nothing.
    std::string SiteMember() const;
    static std::string SchemaMember();

    TextSink m_out;
    std::string m_site;
};
