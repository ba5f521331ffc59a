/*
 * Follows the desktop's accessibility status over a non-blocking connection to the session bus and
 * calls m_pfnWanted when it turns true. The constructor connects, sends the authentication and
 * registers the descriptor; from then on OnReadable or Poll drives everything. Read collects bytes
 * in m_received, TakeReceived waits for the authentication's answer, calls Begin and hands each
 * parsed message to Take, which sets m_bWanted. Any failure ends in Stop, after which m_nFd is -1
 * and Poll does nothing.
 */
#include "platform/access/bus/DesktopAccessibility.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// The match rules in Begin spell these names out again, so a change here has to be made there too.
constexpr const char* kLauncher = "org.a11y.Bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kBus = "org.freedesktop.DBus";

BusCall BusDaemonCall(const char* pszMember, std::vector<std::string> arguments) {
    return {kBus, "/org/freedesktop/DBus", kBus, pszMember, std::move(arguments)};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Undoes the %XX escapes of a bus address: "%2f" gives 2 * 16 + 15 = 47, a slash. An escape cut
// short or with a wrong digit spoils the whole value.
std::optional<std::string> Unescape(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            text += value[i];
            continue;
        }
        if (i + 2 >= value.size()) {
            return std::nullopt;
        }
        const int nHigh = HexDigit(value[i + 1]);
        const int nLow = HexDigit(value[i + 2]);
        if (nHigh < 0 || nLow < 0) {
            return std::nullopt;
        }
        text += static_cast<char>(nHigh * 16 + nLow);
        i += 2;
    }
    return text;
}

}  // namespace

// Takes the first usable socket from a list such as "tcp:host=x;unix:path=/run/bus,guid=1", here
// "/run/bus". Other transports and keys are passed over. An abstract name is returned with a
// leading NUL, the form the kernel expects in sun_path.
std::optional<std::string> UnixSocketOf(std::string_view addresses) {
    while (!addresses.empty()) {
        const size_t nEnd = std::min(addresses.find(';'), addresses.size());
        std::string_view address = addresses.substr(0, nEnd);
        // The entry is removed before it is looked at, so each continue below still makes
        // progress; the min covers a last entry without ';'.
        addresses.remove_prefix(std::min(nEnd + 1, addresses.size()));
        if (address.substr(0, 5) != "unix:") {
            continue;
        }
        address.remove_prefix(5);
        while (!address.empty()) {
            const size_t nComma = std::min(address.find(','), address.size());
            const std::string_view pair = address.substr(0, nComma);
            address.remove_prefix(std::min(nComma + 1, address.size()));
            const size_t nEquals = pair.find('=');
            if (nEquals == std::string_view::npos) {
                continue;
            }
            const std::string_view key = pair.substr(0, nEquals);
            const auto value = Unescape(pair.substr(nEquals + 1));
            if (!value || value->empty()) {
                continue;
            }
            if (key == "path") {
                return value;
            }
            if (key == "abstract") {
                return std::string(1, '\0') + *value;
            }
        }
    }
    return std::nullopt;
}

DesktopAccessibility::DesktopAccessibility(std::string_view busAddress, DescriptorWatch watch,
                                           std::function<void()> pfnWanted)
    : m_watch(watch), m_pfnWanted(std::move(pfnWanted)) {
    const auto socketName = UnixSocketOf(busAddress);
    // Zeroed, so a path copied without its NUL is still terminated; the size test below keeps room
    // for that byte.
    sockaddr_un address{};
    if (!socketName || socketName->size() >= sizeof(address.sun_path)) {
        return;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketName->data(), socketName->size());
    // A path counts its closing NUL, an abstract name does not, because there each byte belongs to
    // the name: "/run/bus" adds 9, a NUL followed by "bus" adds 4.
    const auto nAddressLength = static_cast<socklen_t>(
        offsetof(sockaddr_un, sun_path) + socketName->size() + ((*socketName)[0] == '\0' ? 0 : 1));
    m_nFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_nFd < 0 ||
        connect(m_nFd, reinterpret_cast<const sockaddr*>(&address), nAddressLength) != 0) {
        Stop();
        return;
    }
    // The credentials of the socket say who we are; the user id goes as hex digits of its
    // decimal form.
    std::string uid = std::to_string(getuid());
    std::string hex;
    // User id 1000 is sent as 31303030.
    for (char c : uid) {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned char>(c));
        hex += digits;
    }
    // D-Bus expects a single NUL byte ahead of the first authentication command. On failure Send
    // has already called Stop.
    if (!Send(std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n")) {
        return;
    }
    // The watch keeps a bare pointer to this object, so the object must stay where it is until
    // Stop removes the descriptor.
    m_watch.pfnAdd(m_nFd, OnReadable, this);
}

DesktopAccessibility::~DesktopAccessibility() {
    Stop();
}

void DesktopAccessibility::OnReadable(int, void* pThis) {
    auto* pWatch = static_cast<DesktopAccessibility*>(pThis);
    pWatch->Read();
    if (pWatch->m_bWanted) {
        // Stop comes first, so the socket is closed and no longer watched by the time the callback
        // runs.
        pWatch->Stop();
        pWatch->m_pfnWanted();
    }
}

void DesktopAccessibility::Poll() {
    if (m_nFd >= 0) {
        OnReadable(m_nFd, this);
    }
}

void DesktopAccessibility::Read() {
    // At most this much a poll: whatever floods the socket, the window's thread gets it
    // back soon, and the toolkit's wait calls again while more is there.
    char buffer[4096];
    bool bClosed = false;
    // The limit is tested before each recv, so one poll may pass it by up to 4095 bytes.
    for (size_t nRead = 0; nRead < kMostBytesPerPoll;) {
        const ssize_t nReceived = recv(m_nFd, buffer, sizeof(buffer), 0);
        if (nReceived > 0) {
            m_received.Append(std::string_view(buffer, static_cast<size_t>(nReceived)));
            nRead += static_cast<size_t>(nReceived);
        } else if (nReceived < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;  // all there is for now
        } else if (nReceived < 0 && errno == EINTR) {
            continue;
        } else {
            bClosed = true;  // the bus went away: what it sent before still counts
            break;
        }
    }
    TakeReceived();
    if (bClosed) {
        Stop();
    }
}

void DesktopAccessibility::TakeReceived() {
    if (!m_bAuthenticated) {
        switch (m_received.TakeAnswer()) {
            case BusStream::Answer::Pending:
                return;
            case BusStream::Answer::Refused:
                Stop();
                return;
            case BusStream::Answer::Accepted:
                m_bAuthenticated = true;
                Begin();
                break;
        }
    }
    // Take can end the loop both ways: a failed Send closes the descriptor, and once the status is
    // true no later message may set it back before OnReadable sees it.
    while (m_nFd >= 0 && !m_bWanted) {
        const auto bytes = m_received.NextMessage();
        if (!bytes) {
            Stop();
            return;
        }
        if (bytes->empty()) {
            return;
        }
        // The view in bytes holds only until the next Append, which nothing in this loop calls. A
        // message with a malformed header is dropped; its bytes are already taken, so the next one
        // starts in the right place.
        if (const auto message = ParseMessage(*bytes)) {
            Take(*message);
        }
    }
}

// Hello has to be the first message on a bus connection. The matches go out before the status is
// asked for, so a change that happens in between arrives as a signal instead of being missed.
void DesktopAccessibility::Begin() {
    std::string calls = "BEGIN\r\n";
    calls += MarshalCall(BusDaemonCall("Hello", {}), ++m_nSerial);
    calls += MarshalCall(
        BusDaemonCall("AddMatch", {"type='signal',sender='org.a11y.Bus',interface='org."
                                   "freedesktop.DBus.Properties',member='PropertiesChanged',"
                                   "path='/org/a11y/bus',arg0='org.a11y.Status'"}),
        ++m_nSerial);
    calls += MarshalCall(
        BusDaemonCall("AddMatch", {"type='signal',sender='org.freedesktop.DBus',interface='org."
                                   "freedesktop.DBus',member='NameOwnerChanged',arg0='org.a11y."
                                   "Bus'"}),
        ++m_nSerial);
    if (Send(calls)) {
        AskStatus();
    }
}

void DesktopAccessibility::AskStatus() {
    BusCall call = {
        kLauncher, "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll", {kStatus}};
    call.bNoAutoStart = true;  // the launcher starts with the screen reader, not with us
    // Only the latest question counts: a reply to an earlier one no longer matches in Take.
    m_nStatusSerial = ++m_nSerial;
    Send(MarshalCall(call, m_nStatusSerial));
}

// An error reply, as when no launcher is running, matches no branch; the connection stays open and
// waits for NameOwnerChanged.
void DesktopAccessibility::Take(const BusMessage& message) {
    if (message.type == BusMessageType::Reply && message.nReplySerial == m_nStatusSerial) {
        m_bWanted = AccessibilityWanted(message).value_or(false);
    } else if (message.type == BusMessageType::Signal && message.member == "PropertiesChanged") {
        const auto strings = LeadingStrings(message, 1);
        if (!strings.empty() && strings[0] == kStatus) {
            m_bWanted = AccessibilityWanted(message).value_or(false);
        }
    } else if (message.type == BusMessageType::Signal && message.member == "NameOwnerChanged") {
        const auto strings = LeadingStrings(message, 3);
        // The strings are the name, its old owner and its new one. An empty new owner means the
        // name was given up, so there is nobody to ask.
        if (strings.size() == 3 && strings[0] == kLauncher && !strings[2].empty()) {
            AskStatus();  // the launcher came: ask it
        }
    }
}

bool DesktopAccessibility::Send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // program. A partial send counts as failure, since no remainder is kept.
    if (m_nFd < 0 || send(m_nFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
                         static_cast<ssize_t>(bytes.size())) {
        Stop();  // a bus that takes no more than this is no bus to wait for
        return false;
    }
    return true;
}

// May be called repeatedly, as m_nFd guards it. The watch goes before the close, because the
// system may reuse the number at once. A failed connect gets here before pfnAdd, so pfnRemove has
// to accept a descriptor that was never added.
void DesktopAccessibility::Stop() {
    if (m_nFd >= 0) {
        m_watch.pfnRemove(m_nFd);
        close(m_nFd);
        m_nFd = -1;
    }
}

}  // namespace platform
