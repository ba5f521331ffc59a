#include "Simulator.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>

namespace {

constexpr char kRequest[] = "*IDN?";
// Run wants exactly this length, so '*IDN?' followed by a line end is logged as ignored and gets
// no answer.
constexpr size_t kRequestLength = 5;

std::string Endpoint(const sockaddr_in& address) {
    char szText[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, szText, sizeof szText);
    return std::string(szText) + ":" + std::to_string(ntohs(address.sin_port));
}

unsigned short LocalPort(int fd) {
    sockaddr_in local{};
    socklen_t nLength = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &nLength);
    return ntohs(local.sin_port);
}

// A reply from the device's own address, when it has one: the listening socket answers
// for every address of the host, so the source is named with IP_PKTINFO.
ssize_t SendFrom(int fd, const std::string& data, const sockaddr_in& to, in_addr source) {
    iovec payload{const_cast<char*>(data.data()), data.size()};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&to);
    message.msg_namelen = sizeof to;
    message.msg_iov = &payload;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    // With address 0 no control data is attached and the system picks the source address.
    if (source.s_addr != 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* pHeader = CMSG_FIRSTHDR(&message);
        pHeader->cmsg_level = IPPROTO_IP;
        pHeader->cmsg_type = IP_PKTINFO;
        // CMSG_LEN is the header plus the data; the buffer itself was sized with CMSG_SPACE, which
        // adds the padding after them.
        pHeader->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst = source;
        std::memcpy(CMSG_DATA(pHeader), &info, sizeof info);
    }
    return sendmsg(fd, &message, 0);
}

}  // namespace

bool ReadHostAddresses(std::unordered_set<uint32_t>& addresses) {
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0) {
        return false;
    }
    for (const ifaddrs* p = pList; p != nullptr; p = p->ifa_next) {
        if (p->ifa_addr != nullptr && p->ifa_addr->sa_family == AF_INET)
            addresses.insert(reinterpret_cast<const sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr);
    }
    freeifaddrs(pList);
    return true;
}

Simulator::Simulator(std::vector<SimDevice> devices, const SimulatorOptions& options)
    : m_devices(std::move(devices)), m_options(options), m_random(options.nSeed) {
    for (size_t i = 0; i < m_devices.size(); ++i) {
        if (m_devices[i].nAddress != 0) {
            m_byAddress.emplace(m_devices[i].nAddress, i);
        } else {
            m_withoutAddress.push_back(i);
        }
    }
}

// Nothing is closed through m_deviceSources: its entries are copies of sockets in m_sourceSockets
// or of m_fdListen.
Simulator::~Simulator() {
    for (const int fd : m_sourceSockets)
        close(fd);
    if (m_fdListen >= 0)
        close(m_fdListen);
    for (const int fd : m_webSockets)
        close(fd);
}

void Simulator::Log(const char* pszFormat, ...) {
    if (m_options.bQuiet)
        return;
    // The local time of day to read, and the seconds since the epoch that scripts take
    // the time from.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char szTime[16];
    std::strftime(szTime, sizeof szTime, "%H:%M:%S", &local);
    std::fprintf(stderr, "%s.%06ld [%lld.%06ld] morva-sim: ", szTime, now.tv_nsec / 1000,
                 static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
    va_list args;
    va_start(args, pszFormat);
    std::vfprintf(stderr, pszFormat, args);
    va_end(args);
    std::fputc('\n', stderr);
}

bool Simulator::Open() {
    m_fdListen = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr = m_options.bindAddress;
    local.sin_port = htons(m_options.nPort);
    if (m_fdListen < 0 ||
        bind(m_fdListen, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::fprintf(stderr, "morva-sim: cannot listen on %s: %s\n", Endpoint(local).c_str(),
                     std::strerror(errno));
        return false;
    }
    m_start = Clock::now();  // devices' time on the network counts from here
    // A device answers from the same ports for its whole life, as a real one would.
    for (const SimDevice& device : m_devices) {
        std::vector<int> sources;
        if (device.nSourcePorts == 0) {
            sources.push_back(m_fdListen);
        }
        for (int p = 0; p < device.nSourcePorts; ++p) {
            sources.push_back(NewSourceSocket(device.nAddress));
        }
        m_deviceSources.push_back(std::move(sources));
    }
    // Where each request was sent: a device with an address of its own answers only
    // requests to that address or to a broadcast address.
    const int nOn = 1;
    setsockopt(m_fdListen, IPPROTO_IP, IP_PKTINFO, &nOn, sizeof nOn);
    // The port the system gave, when the caller asked for any (--port 0).
    socklen_t nLength = sizeof local;
    getsockname(m_fdListen, reinterpret_cast<sockaddr*>(&local), &nLength);
    Log("listening on %s with %zu device(s)", Endpoint(local).c_str(), m_devices.size());
    OpenWebPages();
    return true;
}

// Port 0 in the bind lets the system pick a free port. If that fails the listening socket stands
// in, so the device keeps its number of answers; it is not added to m_sourceSockets, or the
// destructor would close it twice.
int Simulator::NewSourceSocket(uint32_t nAddress) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr = m_options.bindAddress;
    if (nAddress != 0) {
        local.sin_addr.s_addr = nAddress;
    }
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) {
        m_sourceSockets.push_back(fd);
        return fd;
    }
    if (fd >= 0)
        close(fd);
    return m_fdListen;
}

void Simulator::OnRequest(const sockaddr_in& from, in_addr destination, bool bUnicast) {
    const Clock::time_point now = Clock::now();
    if (!bUnicast) {
        for (size_t i = 0; i < m_devices.size(); ++i)
            Answer(i, from, now);
        return;
    }
    const auto [first, last] = m_byAddress.equal_range(destination.s_addr);
    for (auto it = first; it != last; ++it)
        Answer(it->second, from, now);
    for (const size_t i : m_withoutAddress)
        Answer(i, from, now);
}

void Simulator::Answer(size_t nIndex, const sockaddr_in& from, Clock::time_point now) {
    const SimDevice& device = m_devices[nIndex];
    const int nDevice = static_cast<int>(nIndex) + 1;
    const auto nOnMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    if (nOnMs < device.nFromMs || (device.nUntilMs != 0 && nOnMs >= device.nUntilMs)) {
        return;  // not on the network now
    }
    in_addr source{};
    source.s_addr = device.nAddress;
    if (device.nDropPercent > 0 && static_cast<int>(m_random() % 100) < device.nDropPercent) {
        Log("device %d lost the request from %s", nDevice, Endpoint(from).c_str());
        return;
    }
    for (int r = 0; r < device.nRepeat; ++r) {
        const auto due = now + std::chrono::milliseconds(device.nDelayMs + r * device.nIntervalMs);
        for (const int fd : m_deviceSources[nIndex]) {
            m_pending.push({due, fd, from, &device, nDevice, false, {}, {}, 0, source});
        }
    }
    if (device.nFloodRate > 0) {
        m_pending.push({now, m_fdListen, from, &device, nDevice, true, now,
                        now + std::chrono::milliseconds(device.nFloodMs), 0, source});
    }
}

void Simulator::SendDue(Clock::time_point now) {
    std::vector<Send> floodsGoingOn;  // queued again after this pass: due later than now
    while (!m_pending.empty() && m_pending.top().due <= now) {
        Send send = m_pending.top();
        m_pending.pop();
        const auto* pTo = reinterpret_cast<const sockaddr*>(&send.to);
        if (send.bJunk) {
            // As many as the rate asks by now (one at once), then again when the next is
            // due: RATE a second, whatever the wake-ups.
            static const char kJunk[] = "junk datagram, not a reply";
            const long long nRate = send.pDevice->nFloodRate;
            const long long nElapsedUs =
                std::chrono::duration_cast<std::chrono::microseconds>(now - send.floodStart)
                    .count();
            const long long nDue = 1 + nRate * nElapsedUs / 1'000'000;
            for (; send.nFloodSent < nDue; ++send.nFloodSent) {
                sendto(send.fd, kJunk, sizeof kJunk - 1, 0, pTo, sizeof send.to);
            }
            send.due =
                send.floodStart + std::chrono::microseconds(send.nFloodSent * 1'000'000 / nRate);
            if (send.due < send.floodEnd) {
                floodsGoingOn.push_back(send);
            }
            continue;
        }
        const std::string& reply = send.pDevice->reply;
        const ssize_t nSent = SendFrom(send.fd, reply, send.to, send.source);
        if (nSent < 0) {
            Log("device %d could not answer %s: %s", send.nDevice, Endpoint(send.to).c_str(),
                std::strerror(errno));
        } else {
            Log("device %d answered %s from port %u (%zd bytes): %s", send.nDevice,
                Endpoint(send.to).c_str(), LocalPort(send.fd), nSent, Escape(reply).c_str());
        }
    }
    for (const Send& send : floodsGoingOn)
        m_pending.push(send);
}

void Simulator::Run() {
    const Clock::time_point end = m_start + std::chrono::milliseconds(m_options.nExitAfterMs);
    char buffer[2048];
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (m_options.nExitAfterMs > 0 && now >= end) {
            Log("exit time reached");
            return;
        }
        SendDue(now);

        Clock::time_point wakeUp = now + std::chrono::seconds(1);
        if (!m_pending.empty())
            wakeUp = std::min(wakeUp, m_pending.top().due);
        if (m_options.nExitAfterMs > 0)
            wakeUp = std::min(wakeUp, end);
        const auto nWaitMs = std::chrono::ceil<std::chrono::milliseconds>(wakeUp - now).count();

        std::vector<pollfd> listening = {{m_fdListen, POLLIN, 0}};
        for (const WebPage& page : m_webPages)
            listening.push_back({page.fdListen, POLLIN, 0});
        if (poll(listening.data(), listening.size(),
                 static_cast<int>(std::max<long long>(0, nWaitMs))) <= 0)
            continue;
        for (size_t i = 1; i < listening.size(); ++i) {
            if (listening[i].revents != 0)
                ServeWebPage(i - 1);
        }
        if (listening[0].revents == 0)
            continue;
        sockaddr_in from{};
        iovec data{buffer, sizeof buffer};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t nReceived = recvmsg(m_fdListen, &message, MSG_DONTWAIT);
        if (nReceived < 0)
            continue;
        in_pktinfo info{};
        for (cmsghdr* pHeader = CMSG_FIRSTHDR(&message); pHeader != nullptr;
             pHeader = CMSG_NXTHDR(&message, pHeader)) {
            if (pHeader->cmsg_level == IPPROTO_IP && pHeader->cmsg_type == IP_PKTINFO)
                std::memcpy(&info, CMSG_DATA(pHeader), sizeof info);
        }
        // Sent to one of this host's addresses, not to a broadcast address.
        const bool bUnicast = info.ipi_addr.s_addr != INADDR_BROADCAST &&
                              info.ipi_addr.s_addr == info.ipi_spec_dst.s_addr;
        const bool bRequest = static_cast<size_t>(nReceived) == kRequestLength &&
                              std::memcmp(buffer, kRequest, kRequestLength) == 0;
        char szDestination[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &info.ipi_addr, szDestination, sizeof szDestination);
        Log("%s from %s to %s (%zd bytes)", bRequest ? "request" : "ignored datagram",
            Endpoint(from).c_str(), szDestination, nReceived);
        if (bRequest)
            OnRequest(from, info.ipi_addr, bUnicast);
    }
}
