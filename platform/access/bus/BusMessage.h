// The few D-Bus messages that tell whether the desktop wants accessibility, in D-Bus's
// own wire format: method calls to send, and the replies and signals that answer them,
// read from what the bus sent. Only what the accessibility status needs is read (string,
// object path, signature, boolean and unsigned values); a value of any other type is
// stepped over by its signature.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class BusMessageType : uint8_t { MethodCall = 1, Reply = 2, Error = 3, Signal = 4 };

struct BusCall {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::vector<std::string> stringArguments;  // the body: that many strings ("s", "ss" ...)
    bool bNoAutoStart = false;
};

// A call as bytes (little-endian), with its serial number.
std::string MarshalCall(const BusCall& call, uint32_t nSerial);

// A message read from the bus.
struct BusMessage {
    BusMessageType type = BusMessageType::MethodCall;
    uint32_t nReplySerial = 0;
    std::string interface;
    std::string member;
    std::string signature;
    std::string body;  // still marshalled
    bool bBigEndian = false;
};

// The length of the first whole message in the bytes, 0 while more are needed; nullopt
// when the bytes are no D-Bus message (the connection is then given up).
std::optional<size_t> MessageLength(std::string_view bytes);
// Reads one whole message (MessageLength's bytes); nullopt when its header is malformed.
std::optional<BusMessage> ParseMessage(std::string_view bytes);

// The body's leading strings, for signatures that begin with them ("sss", "sa{sv}as").
std::vector<std::string> LeadingStrings(const BusMessage& message, size_t nCount);

// The accessibility status in a body of properties: "a{sv}" (a GetAll reply) or
// "sa{sv}as" (PropertiesChanged). True when IsEnabled or ScreenReaderEnabled is true;
// nullopt when neither is there.
std::optional<bool> AccessibilityWanted(const BusMessage& message);

}  // namespace platform
