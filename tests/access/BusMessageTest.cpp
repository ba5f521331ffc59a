// The D-Bus messages that tell whether the desktop wants accessibility: the calls as the
// bus reads them, and replies and signals as a D-Bus library (GLib's GDBus) writes them.
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
// Enabled, after properties of every other kind of type: i, x, d, as, (ii), v, a{sx}.
const std::string kStatusAfterOtherTypes = std::string(
    "\x6c\x02\x01\x01\xf0\x00\x00\x00\x00\x00\x00\x00\x18\x00\x00\x00"
    "\x08\x01\x67\x00\x05\x61\x7b\x73\x76\x7d\x00\x00\x00\x00\x00\x00"
    "\x05\x01\x75\x00\x07\x00\x00\x00\xe8\x00\x00\x00\x00\x00\x00\x00"
    "\x07\x00\x00\x00\x56\x65\x72\x73\x69\x6f\x6e\x00\x01\x69\x00\x00"
    "\xfd\xff\xff\xff\x00\x00\x00\x00\x05\x00\x00\x00\x53\x74\x61\x6d"
    "\x70\x00\x01\x78\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00"
    "\x05\x00\x00\x00\x52\x61\x74\x69\x6f\x00\x01\x64\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\xe0\x3f\x05\x00\x00\x00\x4e\x61\x6d\x65"
    "\x73\x00\x02\x61\x73\x00\x00\x00\x0f\x00\x00\x00\x01\x00\x00\x00"
    "\x61\x00\x00\x00\x02\x00\x00\x00\x62\x63\x00\x00\x00\x00\x00\x00"
    "\x04\x00\x00\x00\x50\x61\x69\x72\x00\x04\x28\x69\x69\x29\x00\x00"
    "\x01\x00\x00\x00\x02\x00\x00\x00\x06\x00\x00\x00\x4e\x65\x73\x74"
    "\x65\x64\x00\x01\x76\x00\x02\x61\x79\x00\x00\x00\x03\x00\x00\x00"
    "\x78\x79\x7a\x00\x00\x00\x00\x00\x03\x00\x00\x00\x4d\x61\x70\x00"
    "\x05\x61\x7b\x73\x78\x7d\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00"
    "\x01\x00\x00\x00\x6b\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00"
    "\x09\x00\x00\x00\x49\x73\x45\x6e\x61\x62\x6c\x65\x64\x00\x01\x62"
    "\x00\x00\x00\x00\x01\x00\x00\x00",
    280);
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
        {"GetAll reply, other types first", kStatusAfterOtherTypes, BusMessageType::Reply, 7, "",
         true},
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

// The session bus as the client meets it: a socket of the test's own (a file in a
// folder of its own, nothing on any network) that the test writes to as a bus would, or
// as anything else that can write to it might.
class FakeBus {
public:
    FakeBus() {
        char szFolder[] = "/tmp/morva-bus-XXXXXX";
        m_folder = mkdtemp(szFolder);
        m_path = m_folder + "/bus";
        m_nListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(bind(m_nListener, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                  0);
        EXPECT_EQ(listen(m_nListener, 1), 0);
    }
    ~FakeBus() {
        close(m_nPeer);
        close(m_nListener);
        unlink(m_path.c_str());
        rmdir(m_folder.c_str());
    }

    std::string Address() const { return "unix:path=" + m_path; }
    // The client connects as it is made; the bus takes the connection after that.
    void Accept() { m_nPeer = accept4(m_nListener, nullptr, nullptr, SOCK_NONBLOCK); }
    // What the client sent and the bus has not read yet; empty when the client hung up.
    std::string Received() {
        std::string bytes;
        char buffer[4096];
        ssize_t nRead = 0;
        while ((nRead = recv(m_nPeer, buffer, sizeof buffer, 0)) > 0) {
            bytes.append(buffer, static_cast<size_t>(nRead));
        }
        m_bHungUp = nRead == 0;
        return bytes;
    }
    bool ClientHungUp() {
        Received();
        return m_bHungUp;
    }
    // As much as the socket takes without waiting; how much that was.
    size_t Send(const std::string& bytes) {
        size_t nSent = 0;
        while (nSent < bytes.size()) {
            const ssize_t n =
                send(m_nPeer, bytes.data() + nSent, bytes.size() - nSent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            nSent += static_cast<size_t>(n);
        }
        return nSent;
    }
    // The bytes sent that the client has not read yet.
    size_t Unread() const {
        int nBytes = 0;
        ioctl(m_nPeer, SIOCOUTQ, &nBytes);
        return static_cast<size_t>(nBytes);
    }
    void HangUp() {
        close(m_nPeer);
        m_nPeer = -1;
    }

private:
    std::string m_folder;
    std::string m_path;
    int m_nListener = -1;
    int m_nPeer = -1;
    bool m_bHungUp = false;
};

// The serial number of the client's GetAll call among the messages it sent.
uint32_t StatusCallSerial(std::string_view sent) {
    while (const auto nLength = platform::MessageLength(sent).value_or(0)) {
        const auto message = platform::ParseMessage(sent.substr(0, nLength));
        if (message && message->member == "GetAll") {
            uint32_t nSerial = 0;
            std::memcpy(&nSerial, sent.data() + 8, sizeof nSerial);  // little-endian, as sent
            return nSerial;
        }
        sent.remove_prefix(nLength);
    }
    return 0;
}

// A GetAll reply (kStatusOn's layout) to the call with that serial number.
std::string StatusReplyTo(uint32_t nSerial) {
    std::string reply = kStatusOn;
    std::memcpy(reply.data() + 36, &nSerial, sizeof nSerial);
    return reply;
}

// The client after the bus accepted its authentication, with the calls it then sent.
struct Connected {
    FakeBus bus;
    bool bWanted = false;
    platform::DesktopAccessibility client{bus.Address(),
                                          {[](int, void (*)(int, void*), void*) {}, [](int) {}},
                                          [this] { bWanted = true; }};
    std::string calls;

    Connected() {
        bus.Accept();
        EXPECT_EQ(bus.Received().substr(1, 14), "AUTH EXTERNAL ");
        bus.Send("OK 0123456789abcdef0123456789abcdef\r\n");
        client.Poll();
        calls = bus.Received();
        EXPECT_EQ(calls.substr(0, 7), "BEGIN\r\n");
        calls.erase(0, 7);
    }
};

TEST(DesktopAccessibility, AsksForTheStatusAndTakesTheAnswer) {
    Connected c;
    ASSERT_NE(StatusCallSerial(c.calls), 0u);
    c.bus.Send(StatusReplyTo(StatusCallSerial(c.calls)));
    c.client.Poll();
    EXPECT_TRUE(c.bWanted);
}

// Whatever can write to the bus's socket can flood it: a poll takes a bounded share, and
// the answer after the flood is still read.
TEST(DesktopAccessibility, AFloodIsTakenABoundedShareAPoll) {
    Connected c;
    std::string flood;
    for (int i = 0; i < 4096; ++i) {
        flood += std::string("l\x04\x01\x01\0\0\0\0\x01\0\0\0\0\0\0\0", 16);  // an empty signal
    }
    size_t nSent = 0;
    while (c.bus.Send(flood) == flood.size()) {
        nSent += flood.size();
    }
    ASSERT_GT(nSent, 2 * platform::DesktopAccessibility::kMostBytesPerPoll)
        << "the socket takes too little to show a bound";
    const size_t nBefore = c.bus.Unread();
    c.client.Poll();
    const size_t nTaken = nBefore - c.bus.Unread();
    EXPECT_GT(nTaken, 0u);
    EXPECT_LE(nTaken, platform::DesktopAccessibility::kMostBytesPerPoll + 4096);
    for (int nPolls = 0; c.bus.Unread() > 0 && nPolls < 1000; ++nPolls) {
        c.client.Poll();
    }
    EXPECT_EQ(c.bus.Unread(), 0u);
    c.bus.Send(StatusReplyTo(StatusCallSerial(c.calls)));
    c.client.Poll();
    EXPECT_TRUE(c.bWanted);
}

// Before the authentication's answer, bytes without a line end are kept only up to a
// bound: then the client gives up the connection.
TEST(DesktopAccessibility, AnAnswerWithoutLineEndIsGivenUp) {
    FakeBus bus;
    platform::DesktopAccessibility client(
        bus.Address(), {[](int, void (*)(int, void*), void*) {}, [](int) {}}, [] {});
    bus.Accept();
    bus.Received();
    const std::string line(4096, 'x');
    for (size_t nSent = 0; nSent <= platform::BusStream::kLongestAuthLine;) {
        nSent += bus.Send(line);
        client.Poll();
    }
    client.Poll();
    EXPECT_TRUE(bus.ClientHungUp());
}

// A bus that answers and closes at once: the answer counts.
TEST(DesktopAccessibility, AnAnswerFollowedByTheEndIsRead) {
    Connected c;
    c.bus.Send(StatusReplyTo(StatusCallSerial(c.calls)));
    c.bus.HangUp();
    c.client.Poll();
    EXPECT_TRUE(c.bWanted);
}

}  // namespace
