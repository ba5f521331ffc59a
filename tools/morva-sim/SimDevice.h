// One simulated device: the reply it sends to "*IDN?" and how it behaves on the wire.
//
// A device is written as blank-separated key=value pairs, on the command line or as one
// line of a device file; values with blanks go in double quotes. The reply is either
// given whole (reply=...) or built from its fields, and faults change it the way real
// devices and networks do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SimDevice {
    std::string reply;
    int nDelayMs = 0;      // before the first answer
    int nRepeat = 1;       // answers to each request
    int nIntervalMs = 0;   // between repeated answers
    int nSourcePorts = 0;  // 0: answer from the listening socket; N: from N other ports
    int nDropPercent = 0;  // requests lost at random, as on a lossy network
    int nFloodRate = 0;    // junk datagrams a second sent to whoever asked
    int nFloodMs = 0;      // for this long after each request
    // The time the device is on the network, in milliseconds after the simulator started:
    // it answers only requests that come from nFromMs until nUntilMs (0: to the end), as
    // a device switched on late or unplugged would.
    int nFromMs = 0;
    int nUntilMs = 0;
    // The device's own address (network byte order), one of its host's: it answers a
    // request sent to an address only when the address is its own, and answers from it.
    // 0: the device answers every request, from the address the request came to.
    uint32_t nAddress = 0;
    // Its web page on TCP port 80 of its address: none (no server: the system refuses
    // the connection), on (HTTP/1.0, a page naming the device), or drop (the server takes
    // no connection: attempts go unanswered).
    enum class WebPage { None, On, Drop } web = WebPage::None;
    std::string serialNumber;  // for the page; empty when the reply was given whole
};

// Parses one device; on failure returns nothing and says why in error.
std::optional<SimDevice> ParseSimDevice(std::string_view spec, std::string& error);

// The text of a reply with C-style escapes (\r \n \t \\ \" \0 \xHH) resolved.
std::optional<std::string> Unescape(std::string_view text);

// The other way, for the log and the terminal: printable ASCII as it is, \r \n and \\ by
// name, every other byte as \xHH, so that nothing a device file holds can drive the
// terminal.
std::string Escape(std::string_view text);

// The help text for the device keys.
extern const char kSimDeviceHelp[];
