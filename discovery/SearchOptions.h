// What a search may be asked beyond the plain broadcast search: addresses to ask instead
// of broadcasting, one interface to broadcast out of, the quiet period, rounds and pace.
// A search without options (CDeviceInfo::SearchDevices with none) is the plain search.
#pragma once

#include <cstdint>
#include <string>

#include "discovery/TargetList.h"
#include "platform/net/WinSock.h"

struct SearchOptions {
    TargetList targets;               // empty: broadcast
    std::string interfaceName;        // empty: every interface
    ws::NamedInterface interface {};  // the named one, once found
    uint32_t nWaitMs = 3900;          // the quiet period after the last datagram
    int nRounds = 1;                  // the whole request, this many times, 1 s apart
    uint32_t nRate = 2000;            // target datagrams a second
    // Every device that answers is listed (morva-find), up to the inventory's ceiling,
    // not the table's 40: each is reported as it comes, and the table keeps the first.
    bool bEveryDevice = false;
    // A round of a watch: after the requests the search listens this long, whatever
    // arrives, instead of until a quiet period; 0: the quiet period.
    uint32_t nListenMs = 0;
    // Asked while the search waits; true ends the wait at once (a watch asked to stop).
    bool (*pfnStop)() = nullptr;
};
