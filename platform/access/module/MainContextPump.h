// GLib's default main context, run inside the program's event loop: the session bus and
// the accessibility bridge deliver their messages through it. Its file descriptors are
// watched by that loop and its timeouts are the loop's (the host's, Accessibility.h), so
// a waiting program wakes for them and costs nothing otherwise.
#pragma once

// The stand-in's Windows types first: GLib defines TRUE and FALSE as macros.
#include "platform/system/WinTypes.h"

#include <glib.h>

#include <vector>

#include "platform/access/Accessibility.h"

namespace platform::access {

class MainContextPump {
public:
    explicit MainContextPump(AccessibilityHost& host);
    ~MainContextPump();
    MainContextPump(const MainContextPump&) = delete;
    MainContextPump& operator=(const MainContextPump&) = delete;

    // Dispatches what is ready and watches what the context waits for next. Cheap when
    // nothing is ready: one poll without waiting.
    void Run();

private:
    static void OnReady(int nFd, void* pPump);
    static void OnTimeout(void* pPump);
    // Has the loop watch the context's descriptors, and wake after nTimeoutMs (-1: never).
    void Watch(int nTimeoutMs);

    AccessibilityHost& m_host;
    GMainContext* m_pContext;
    std::vector<GPollFD> m_fds;  // what the context waits for
    gint m_nPriority = 0;
    // Queried and not yet checked: the context owned, its descriptors in FLTK's wait.
    bool m_bWaiting = false;
    std::vector<int> m_watched;
    bool m_bTimeoutSet = false;
    bool m_bRunning = false;
};

}  // namespace platform::access
