#include "platform/access/module/MainContextPump.h"

#include <algorithm>

namespace platform::access {
namespace {

// Rounds a context may dispatch in one run: what one dispatch makes ready runs in the
// same run, a source that is always ready cannot hold the window.
constexpr int kMaxRounds = 32;

bool AnyReady(const std::vector<GPollFD>& fds) {
    return std::any_of(fds.begin(), fds.end(), [](const GPollFD& fd) { return fd.revents != 0; });
}

}  // namespace

MainContextPump::MainContextPump(AccessibilityHost& host)
    : m_host(host), m_pContext(g_main_context_default()) {}

MainContextPump::~MainContextPump() {
    if (m_bWaiting) {
        g_main_context_check(m_pContext, m_nPriority, m_fds.data(),
                             static_cast<gint>(m_fds.size()));
        g_main_context_release(m_pContext);
    }
    Watch(-1);
    m_fds.clear();
}

// GLib wakes a context that another thread gave work (the session bus's worker thread
// does) only while the context waits: between its query and its check. So the pump
// stays in that state while the loop waits, with the context's descriptors in its wait.
void MainContextPump::Run() {
    if (m_bRunning) {
        return;  // a dispatch that came back here
    }
    m_bRunning = true;
    if (!m_bWaiting && !g_main_context_acquire(m_pContext)) {
        m_bRunning = false;
        return;  // another thread owns the context
    }
    int nTimeoutMs = -1;
    for (int nRound = 0; nRound < kMaxRounds; ++nRound) {
        if (!m_bWaiting) {
            g_main_context_prepare(m_pContext, &m_nPriority);
            m_fds.resize(std::max<size_t>(m_fds.size(), 8));
            int nFds = 0;
            while ((nFds = g_main_context_query(m_pContext, m_nPriority, &nTimeoutMs, m_fds.data(),
                                                static_cast<gint>(m_fds.size()))) >
                   static_cast<int>(m_fds.size())) {
                m_fds.resize(static_cast<size_t>(nFds));
            }
            m_fds.resize(static_cast<size_t>(nFds));
            m_bWaiting = true;
        }
        g_poll(m_fds.data(), static_cast<guint>(m_fds.size()), 0);
        if (!AnyReady(m_fds) && nTimeoutMs != 0 && nRound > 0) {
            break;  // nothing to do: wait in this state
        }
        m_bWaiting = false;
        if (g_main_context_check(m_pContext, m_nPriority, m_fds.data(),
                                 static_cast<gint>(m_fds.size()))) {
            g_main_context_dispatch(m_pContext);
        } else if (nRound > 0) {
            break;
        }
        nTimeoutMs = -1;
    }
    if (!m_bWaiting) {
        // Stopped with work left: the rest runs at the loop's next turn.
        g_main_context_release(m_pContext);
        m_bRunning = false;
        Watch(0);
        return;
    }
    m_bRunning = false;
    Watch(nTimeoutMs);
}

void MainContextPump::OnReady(int /*nFd*/, void* pPump) {
    static_cast<MainContextPump*>(pPump)->Run();
}

void MainContextPump::OnTimeout(void* pPump) {
    auto* pThis = static_cast<MainContextPump*>(pPump);
    pThis->m_bTimeoutSet = false;
    pThis->Run();
}

void MainContextPump::Watch(int nTimeoutMs) {
    for (int nFd : m_watched) {
        m_host.ForgetDescriptor(nFd);
    }
    m_watched.clear();
    for (const GPollFD& fd : m_fds) {
        int nWhen = 0;
        nWhen |= (fd.events & G_IO_IN) != 0 ? AccessibilityHost::kDescriptorReadable : 0;
        nWhen |= (fd.events & G_IO_OUT) != 0 ? AccessibilityHost::kDescriptorWritable : 0;
        nWhen |=
            (fd.events & (G_IO_ERR | G_IO_HUP)) != 0 ? AccessibilityHost::kDescriptorFailed : 0;
        m_host.WatchDescriptor(fd.fd, nWhen, OnReady, this);
        m_watched.push_back(fd.fd);
    }
    if (m_bTimeoutSet) {
        m_host.RemoveTimeout(OnTimeout, this);
        m_bTimeoutSet = false;
    }
    if (nTimeoutMs >= 0) {
        m_host.AddTimeout(nTimeoutMs, OnTimeout, this);
        m_bTimeoutSet = true;
    }
}

}  // namespace platform::access
