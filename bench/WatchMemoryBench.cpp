// The memory of a long watch (morva-find --watch 1): rounds against the scripted network
// and clock, 100 devices each round, some of them coming and going, moving, changing
// firmware, and some without serial number answering from a new source port each time
// they return (followed by their address, as the same device). The heap in use after the last round
// must be that after round 1000 or so within 1 %: the watch keeps the devices, not the rounds. By
// then every kind of event has happened (a port change every 10 rounds, new firmware every 25, a
// move every 40), so the buffers they size have grown; the first round, all "appeared", is shown
// beside. Usage: watch_memory_bench [ROUNDS] (default 10000)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "JsonPrinter.h"
#include "Watch.h"
#include "WatchSession.h"
#include "common/AppGlobals.h"
#include "discovery/DeviceInfo.h"
#include "report/ReportModel.h"
#include "support/FakeNetwork.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps its own count (its header is not everywhere installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
size_t HeapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>
size_t HeapInUse() {
    return mallinfo2().uordblks;
}
#endif

namespace {

constexpr int kDevices = 100;
constexpr int kWarmRound = 1000;
// The script repeats every 200 rounds (10, 25 and 40 go into it): the heap is compared
// at the same point of it.
constexpr int kScriptPeriod = 200;

// Round r's replies: every 50th device is away four rounds in ten (gone after three, then
// back), each device moves every 40 rounds and gets new firmware every 25; the last ten
// have no serial number.
void ScriptRound(test::FakeNetwork& net, int nRound) {
    for (int i = 0; i < kDevices; ++i) {
        if (i % 50 == 0 && nRound % 10 < 4) {
            continue;  // gone, then back
        }
        const bool bSerial = i < kDevices - 10;
        char szReply[96];
        if (bSerial) {
            std::snprintf(szReply, sizeof szReply, "QAX,morva,ML-8,S%d,host-%d,2.%d", i, i,
                          nRound / 25 % 3);
        } else {
            std::snprintf(szReply, sizeof szReply, "QAX,morva,ML-8");  // no serial number
        }
        char szFrom[32];
        std::snprintf(szFrom, sizeof szFrom, "10.77.1.%d", 1 + (i + nRound / 40) % 250);
        const auto nPort = static_cast<WORD>(bSerial ? 9959 : 20000 + nRound / 10 % 1000);
        net.Reply(static_cast<DWORD>(5 + i), szReply, szFrom, nPort);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int nRounds = argc > 1 ? std::atoi(argv[1]) : 10000;
    test::FakeNetwork net;
    CReportModel report;
    g_AppGlobals.pReportWindow = &report;
    SearchOptions options;
    options.bEveryDevice = true;
    options.nListenMs = 1000;
    CDeviceInfo info;
    DeviceWatch watch;
    if (nRounds <= kWarmRound) {
        std::fprintf(stderr, "watch_memory_bench: give more than %d rounds\n", kWarmRound);
        return 2;
    }
    const int nWarmRound = kWarmRound + (nRounds - 1 - kWarmRound) % kScriptPeriod;
    size_t nAfterFirst = 0;
    size_t nAfterWarm = 0;
    size_t nLines = 0;
    size_t nBytes = 0;
    JsonPrinter printer([&nBytes, &nLines](std::string_view line) {
        nBytes += line.size();
        ++nLines;
    });
    WatchSession session(watch, {&printer, [] { return std::string("2027-01-02T14:30:00Z"); },
                                 [] { return true; }, [] { return false; }});
    g_pSearchSink = &session;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        // What the scripted network records of each send is its own, not the watch's.
        net.m_sentTo.clear();
        net.m_sendTimes.clear();
        ScriptRound(net, nRound);
        info.SearchDevices(&options);
        session.EndRound(0);
        if (nRound == 0) {
            nAfterFirst = HeapInUse();
        } else if (nRound == nWarmRound) {
            nAfterWarm = HeapInUse();
        }
    }
    const size_t nAfterLast = HeapInUse();
    g_AppGlobals.pReportWindow = nullptr;
    g_pSearchSink = nullptr;
    const double ratio = static_cast<double>(nAfterLast) / static_cast<double>(nAfterWarm);
    std::printf(
        "watch_memory_bench: %d rounds, %zu events (%zu bytes of JSON Lines), %zu "
        "devices followed\n",
        nRounds, nLines, nBytes, watch.FollowedCount());
    std::printf(
        "heap in use after round 1: %zu bytes, after round %d: %zu, after the last: %zu "
        "(%.4fx round %d)\n",
        nAfterFirst, nWarmRound + 1, nAfterWarm, nAfterLast, ratio, nWarmRound + 1);
    if (ratio > 1.01 || ratio < 0.99) {
        std::printf(
            "FAIL: the heap after the last round differs from round %d's by more than "
            "1 %%\n",
            nWarmRound + 1);
        return 1;
    }
    return 0;
}
