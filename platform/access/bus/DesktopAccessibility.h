// Whether the desktop wants accessibility, asked the usual way and without waiting: the
// accessibility bus launcher's org.a11y.Status properties IsEnabled and
// ScreenReaderEnabled on the session bus, read without starting the launcher (no
// auto-start), and followed when they change or the launcher appears later (a screen
// reader started after the program). A bus that does not answer leaves accessibility
// off. Spoken over the session bus's socket directly, so that a desktop without a screen
// reader loads nothing for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/access/bus/BusMessage.h"
#include "platform/access/bus/BusStream.h"

namespace platform {

// The socket of the first unix address in a D-Bus address list ("unix:path=..." or
// "unix:abstract=...", values %-escaped); an abstract name begins with a zero byte.
std::optional<std::string> UnixSocketOf(std::string_view addresses);

// How the client hears that its socket has something to read: the toolkit's wait watches
// the descriptor and calls pfnReadable(nFd, pContext) on the window's thread (FLTK's
// Fl::add_fd and Fl::remove_fd in the finder).
struct DescriptorWatch {
    void (*pfnAdd)(int nFd, void (*pfnReadable)(int nFd, void* pContext), void* pContext);
    void (*pfnRemove)(int nFd);
};

class DesktopAccessibility {
public:
    // pfnWanted runs once, on the window's thread, when accessibility is wanted; the
    // watch ends then.
    DesktopAccessibility(std::string_view busAddress, DescriptorWatch watch,
                         std::function<void()> pfnWanted);
    ~DesktopAccessibility();
    DesktopAccessibility(const DesktopAccessibility&) = delete;
    DesktopAccessibility& operator=(const DesktopAccessibility&) = delete;

    // Takes what the bus sent, without waiting: the toolkit's wait watches the socket,
    // but a search that holds the thread does not wait in the toolkit. Reads at most
    // kMostBytesPerPoll, so that a flood cannot hold the thread.
    void Poll();

    static constexpr size_t kMostBytesPerPoll = 64 * 1024;

private:
    static void OnReadable(int nFd, void* pThis);
    void Read();
    // The authentication's answer, then every whole message received.
    void TakeReceived();
    // The server accepted the authentication: the calls that ask and subscribe.
    void Begin();
    void Take(const BusMessage& message);
    void AskStatus();
    bool Send(const std::string& bytes);
    void Stop();

    DescriptorWatch m_watch;
    std::function<void()> m_pfnWanted;
    int m_nFd = -1;
    BusStream m_received;
    bool m_bAuthenticated = false;
    uint32_t m_nSerial = 0;
    uint32_t m_nStatusSerial = 0;
    bool m_bWanted = false;
};

}  // namespace platform
