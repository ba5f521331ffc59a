// What a search tells the program that runs it, as it happens, in types of discovery's
// own: the devices it accepts, its messages with their kind, the devices it leaves out,
// the datagrams the system lost, and its progress. The report's text says the same to
// the user; nothing needs to read that text back to learn what happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct DeviceEntry;
struct DeviceArrival;

enum class MessageKind {
    Error,    // the search failed: an "ERROR: " or "ERROR in" line of the report
    Warning,  // something the user should know: a "WARNING: " line
    Note,     // a verbose line: where a request went
};

struct SearchMessage {
    MessageKind kind;
    std::string_view text;  // the report's line (Windows-1252), without its line end
    // For an error, where it was detected, as the location line shows it without its
    // leading blank: `in ::SearchDevices() in "DeviceInfo.cpp" line 212`; else empty.
    std::string_view location;
    // The device a warning is about, when it is about one device: the record it was
    // written for (valid during the call); else null.
    const DeviceEntry* pDevice = nullptr;
};

// Every operation does nothing unless a program overrides it.
class SearchSink {
public:
    virtual ~SearchSink() = default;

    // A device heard for the first time in this search and listed: its record and where
    // its reply arrived.
    virtual void DeviceAccepted(const DeviceEntry& /*entry*/, const DeviceArrival& /*arrival*/) {}
    // One message, as it is written to the report.
    virtual void Message(const SearchMessage& /*message*/) {}
    // At the search's end: devices that answered but are not listed (beyond the table or
    // the inventory's ceiling); bAtLeast when the count is a lower bound.
    virtual void DevicesLeftOut(size_t /*nDevices*/, bool /*bAtLeast*/) {}
    // At the search's end: datagrams the system dropped after the last request.
    virtual void DatagramsLost(unsigned long /*nDatagrams*/) {}
    // During a target sweep longer than a second, about ten times a second.
    virtual void SweepProgress(uint32_t /*nAsked*/, uint32_t /*nTotal*/, int /*nFound*/) {}
    // At every pass of a wait: the search holds the caller's thread meanwhile.
    virtual void Waiting() {}
};

// The sink that the search, and the messages of the program that runs it, tell; none:
// nothing is told. The program that runs the searches sets it (the window, morva-find),
// as the main dialog registers the report window.
extern SearchSink* g_pSearchSink;
