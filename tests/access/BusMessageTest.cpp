// The D-Bus messages that tell whether the desktop wants accessibility: the calls as the
// bus reads them, and replies and signals as a D-Bus library (GLib's GDBus) writes them.
#include <gtest/gtest.h>

#include <string>

#include "platform/access/bus/BusMessage.h"
#include "platform/access/bus/DesktopAccessibility.h"

namespace {

using platform::BusMessageType;

// Written by GDBus (Gio.DBusMessage.to_blob), little-endian.
const std::string kStatusOn = std::string(
    "\x6c\x02\x01\x01\x40\x00\x00\x00\x0c\x00\x00\x00\x18\x00\x00\x00"
    "\x08\x01\x67\x00\x05\x61\x7b\x73\x76\x7d\x00\x00\x00\x00\x00\x00"
    "\x05\x01\x75\x00\x07\x00\x00\x00\x38\x00\x00\x00\x00\x00\x00\x00"
    "\x09\x00\x00\x00\x49\x73\x45\x6e\x61\x62\x6c\x65\x64\x00\x01\x62"
    "\x00\x00\x00\x00\x01\x00\x00\x00\x13\x00\x00\x00\x53\x63\x72\x65"
    "\x65\x6e\x52\x65\x61\x64\x65\x72\x45\x6e\x61\x62\x6c\x65\x64\x00"
    "\x01\x62\x00\x00\x00\x00\x00\x00",
    104);
// With a property of another type first, and accessibility off.
const std::string kStatusOff = std::string(
    "\x6c\x02\x01\x01\x58\x00\x00\x00\x0d\x00\x00\x00\x18\x00\x00\x00"
    "\x08\x01\x67\x00\x05\x61\x7b\x73\x76\x7d\x00\x00\x00\x00\x00\x00"
    "\x05\x01\x75\x00\x07\x00\x00\x00\x50\x00\x00\x00\x00\x00\x00\x00"
    "\x05\x00\x00\x00\x4f\x74\x68\x65\x72\x00\x01\x73\x00\x00\x00\x00"
    "\x01\x00\x00\x00\x78\x00\x00\x00\x09\x00\x00\x00\x49\x73\x45\x6e"
    "\x61\x62\x6c\x65\x64\x00\x01\x62\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x13\x00\x00\x00\x53\x63\x72\x65\x65\x6e\x52\x65\x61\x64\x65\x72"
    "\x45\x6e\x61\x62\x6c\x65\x64\x00\x01\x62\x00\x00\x00\x00\x00\x00",
    128);
const std::string kSwitchedOn = std::string(
    "\x6c\x04\x01\x01\x3c\x00\x00\x00\x14\x00\x00\x00\x6a\x00\x00\x00"
    "\x01\x01\x6f\x00\x0d\x00\x00\x00\x2f\x6f\x72\x67\x2f\x61\x31\x31"
    "\x79\x2f\x62\x75\x73\x00\x00\x00\x02\x01\x73\x00\x1f\x00\x00\x00"
    "\x6f\x72\x67\x2e\x66\x72\x65\x65\x64\x65\x73\x6b\x74\x6f\x70\x2e"
    "\x44\x42\x75\x73\x2e\x50\x72\x6f\x70\x65\x72\x74\x69\x65\x73\x00"
    "\x08\x01\x67\x00\x08\x73\x61\x7b\x73\x76\x7d\x61\x73\x00\x00\x00"
    "\x03\x01\x73\x00\x11\x00\x00\x00\x50\x72\x6f\x70\x65\x72\x74\x69"
    "\x65\x73\x43\x68\x61\x6e\x67\x65\x64\x00\x00\x00\x00\x00\x00\x00"
    "\x0f\x00\x00\x00\x6f\x72\x67\x2e\x61\x31\x31\x79\x2e\x53\x74\x61"
    "\x74\x75\x73\x00\x20\x00\x00\x00\x13\x00\x00\x00\x53\x63\x72\x65"
    "\x65\x6e\x52\x65\x61\x64\x65\x72\x45\x6e\x61\x62\x6c\x65\x64\x00"
    "\x01\x62\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00",
    188);
const std::string kLauncherCame = std::string(
    "\x6c\x04\x01\x01\x25\x00\x00\x00\x15\x00\x00\x00\x69\x00\x00\x00"
    "\x01\x01\x6f\x00\x15\x00\x00\x00\x2f\x6f\x72\x67\x2f\x66\x72\x65"
    "\x65\x64\x65\x73\x6b\x74\x6f\x70\x2f\x44\x42\x75\x73\x00\x00\x00"
    "\x02\x01\x73\x00\x14\x00\x00\x00\x6f\x72\x67\x2e\x66\x72\x65\x65"
    "\x64\x65\x73\x6b\x74\x6f\x70\x2e\x44\x42\x75\x73\x00\x00\x00\x00"
    "\x08\x01\x67\x00\x03\x73\x73\x73\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x03\x01\x73\x00\x10\x00\x00\x00\x4e\x61\x6d\x65\x4f\x77\x6e\x65"
    "\x72\x43\x68\x61\x6e\x67\x65\x64\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x0c\x00\x00\x00\x6f\x72\x67\x2e\x61\x31\x31\x79\x2e\x42\x75\x73"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00"
    "\x3a\x31\x2e\x37\x00",
    165);
const std::string kNoLauncher = std::string(
    "\x6c\x03\x01\x01\x09\x00\x00\x00\x16\x00\x00\x00\x48\x00\x00\x00"
    "\x04\x01\x73\x00\x29\x00\x00\x00\x6f\x72\x67\x2e\x66\x72\x65\x65"
    "\x64\x65\x73\x6b\x74\x6f\x70\x2e\x44\x42\x75\x73\x2e\x45\x72\x72"
    "\x6f\x72\x2e\x53\x65\x72\x76\x69\x63\x65\x55\x6e\x6b\x6e\x6f\x77"
    "\x6e\x00\x00\x00\x00\x00\x00\x00\x08\x01\x67\x00\x01\x73\x00\x00"
    "\x05\x01\x75\x00\x07\x00\x00\x00\x04\x00\x00\x00\x6e\x6f\x6e\x65"
    "\x00",
    97);

TEST(BusMessage, RepliesAndSignalsOfTheAccessibilityStatus) {
    const struct {
        const char* pszName;
        const std::string& bytes;
        BusMessageType type;
        uint32_t nReplySerial;
        const char* pszMember;
        std::optional<bool> wanted;
    } cases[] = {
        {"GetAll reply, enabled", kStatusOn, BusMessageType::Reply, 7, "", true},
        {"GetAll reply, off", kStatusOff, BusMessageType::Reply, 7, "", false},
        {"PropertiesChanged", kSwitchedOn, BusMessageType::Signal, 0, "PropertiesChanged", true},
        {"NameOwnerChanged", kLauncherCame, BusMessageType::Signal, 0, "NameOwnerChanged",
         std::nullopt},
        {"no launcher", kNoLauncher, BusMessageType::Error, 7, "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::MessageLength(c.bytes), c.bytes.size()) << c.pszName;
        const auto message = platform::ParseMessage(c.bytes);
        ASSERT_TRUE(message) << c.pszName;
        EXPECT_EQ(message->type, c.type) << c.pszName;
        EXPECT_EQ(message->nReplySerial, c.nReplySerial) << c.pszName;
        EXPECT_EQ(message->member, c.pszMember) << c.pszName;
        EXPECT_EQ(platform::AccessibilityWanted(*message), c.wanted) << c.pszName;
    }
    const auto owner = platform::ParseMessage(kLauncherCame);
    EXPECT_EQ(platform::LeadingStrings(*owner, 3),
              (std::vector<std::string>{"org.a11y.Bus", "", ":1.7"}));
    EXPECT_EQ(platform::LeadingStrings(*platform::ParseMessage(kSwitchedOn), 1),
              std::vector<std::string>{"org.a11y.Status"});
}

// A message arrives in pieces; bytes that are no message end the connection.
TEST(BusMessage, LengthsOfPartsAndOfGarbage) {
    EXPECT_EQ(platform::MessageLength(kStatusOn.substr(0, 10)), 0u);
    EXPECT_EQ(platform::MessageLength(kStatusOn.substr(0, 103)), 0u);
    EXPECT_EQ(platform::MessageLength(kStatusOn + kSwitchedOn), kStatusOn.size());
    EXPECT_FALSE(platform::ParseMessage(kStatusOn.substr(0, 103)));
    EXPECT_EQ(platform::MessageLength("GET / HTTP/1.1\r\nHost: x\r\n"), std::nullopt);
    std::string huge = kStatusOn;
    huge[7] = '\x7f';  // a body of two gigabytes
    EXPECT_EQ(platform::MessageLength(huge), std::nullopt);
}

// GDBus reads these calls as sent (checked once with Gio.DBusMessage.new_from_blob); here
// they are read back for their parts and lengths.
TEST(BusMessage, CallsCarryTheirFieldsAndArguments) {
    platform::BusCall call = {"org.a11y.Bus",
                              "/org/a11y/bus",
                              "org.freedesktop.DBus.Properties",
                              "GetAll",
                              {"org.a11y.Status"}};
    call.bNoAutoStart = true;
    const std::string bytes = platform::MarshalCall(call, 9);
    EXPECT_EQ(bytes.size(), 148u);
    EXPECT_EQ(bytes[2], 2) << "no auto-start";
    EXPECT_EQ(platform::MessageLength(bytes), bytes.size());
    const auto message = platform::ParseMessage(bytes);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, BusMessageType::MethodCall);
    EXPECT_EQ(message->interface, "org.freedesktop.DBus.Properties");
    EXPECT_EQ(message->member, "GetAll");
    EXPECT_EQ(message->signature, "s");
    EXPECT_EQ(platform::LeadingStrings(*message, 1), std::vector<std::string>{"org.a11y.Status"});
}

TEST(DesktopAccessibility, TheSessionBusSocket) {
    const struct {
        const char* pszAddress;
        std::optional<std::string> socket;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
        {"unix:abstract=/tmp/dbus-Xy,guid=0f", std::string(1, '\0') + "/tmp/dbus-Xy"},
        {"tcp:host=localhost,port=1;unix:path=/tmp/a%20b", "/tmp/a b"},
        {"unix:guid=0f,path=/tmp/bus", "/tmp/bus"},
        {"unix:tmpdir=/tmp", std::nullopt},  // a server's address, not a client's
        {"unix:path=/tmp/%zz", std::nullopt},
        {"unix:path=/tmp/%2", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::UnixSocketOf(c.pszAddress), c.socket) << c.pszAddress;
    }
}

}  // namespace
