// The simulator's network side: listens on UDP port 9959 (or another), answers every
// "*IDN?" for each device as the device's settings say, and logs what it did.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdio>
#include <queue>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "SimDevice.h"

struct SimulatorOptions {
    in_addr bindAddress{};  // 0.0.0.0 unless given
    unsigned short nPort = 9959;
    int nExitAfterMs = 0;  // 0: run until stopped
    unsigned nSeed = 1;
    bool bQuiet = false;
};

// The IPv4 addresses of this host's interfaces (network byte order), read once: a
// device's address= must be one of them. False when the system cannot tell.
bool ReadHostAddresses(std::unordered_set<uint32_t>& addresses);

class Simulator {
public:
    Simulator(std::vector<SimDevice> devices, const SimulatorOptions& options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Binds the listening socket; false (with a message on stderr) when it cannot.
    bool Open();
    // Serves requests until the exit time, or forever.
    void Run();

private:
    using Clock = std::chrono::steady_clock;

    struct Send {
        Clock::time_point due;
        int fd;
        sockaddr_in to;
        const SimDevice* pDevice;
        int nDevice;
        bool bJunk;
        Clock::time_point floodStart;  // a flood's datagrams are paced from here
        Clock::time_point floodEnd;
        long long nFloodSent;
        in_addr source;  // the device's own address, or 0: the system chooses
    };
    struct DueLater {
        bool operator()(const Send& a, const Send& b) const { return a.due > b.due; }
    };

    // A request from an asker; destination is where it was sent, bUnicast when that is
    // an address of this host, not a broadcast.
    void OnRequest(const sockaddr_in& from, in_addr destination, bool bUnicast);
    void Answer(size_t nDevice, const sockaddr_in& from, Clock::time_point now);
    void SendDue(Clock::time_point now);
    int NewSourceSocket(uint32_t nAddress);
    // The web page of each device that has one (tools/morva-sim/SimWebPage.cpp).
    void OpenWebPages();
    void ServeWebPage(size_t nPage);
    void Log(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    std::vector<SimDevice> m_devices;
    SimulatorOptions m_options;
    int m_fdListen = -1;
    std::vector<int> m_sourceSockets;
    std::vector<std::vector<int>> m_deviceSources;  // the sockets each device answers from
    // Which devices answer a request sent to an address: those with that address and
    // those without one. A broadcast asks every device.
    std::unordered_multimap<uint32_t, size_t> m_byAddress;
    std::vector<size_t> m_withoutAddress;
    Clock::time_point m_start;
    std::priority_queue<Send, std::vector<Send>, DueLater> m_pending;  // soonest on top
    struct WebPage {
        int fdListen;
        int nDevice;  // 1-based, as the log names devices
        const SimDevice* pDevice;
    };
    std::vector<WebPage> m_webPages;  // the servers that take connections
    std::vector<int> m_webSockets;    // every socket of the pages, to close at the end
    std::mt19937 m_random;
};
