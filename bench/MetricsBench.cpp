// The cost of --prometheus in a watch: rounds with 4,000 devices on the scripted network,
// the watch's session with the metrics file (each device's series, the text, the file
// replaced on the disk) and without, by turns in one run, after a round of each to warm
// up: medians of nine with their spread, what the file adds as a share of the round, and
// its bytes a device. The scripted network costs no system calls, which a real round
// spends most of its time in: the share here is an upper bound, held under a half (a
// cost per device and round would show as more); the goal of a tenth is held on real
// sockets (metrics-bench.sh).
// Usage: metrics_bench [DEVICES] (default 4000)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "JsonPrinter.h"
#include "PrometheusFile.h"
#include "Watch.h"
#include "WatchSession.h"
#include "common/AppGlobals.h"
#include "discovery/DeviceInfo.h"
#include "report/ReportModel.h"
#include "support/FakeNetwork.h"

namespace {

void ScriptRound(test::FakeNetwork& net, int nDevices) {
    for (int i = 0; i < nDevices; ++i) {
        char szReply[96];
        std::snprintf(szReply, sizeof szReply, "QAX,morva,ML-8,S%d,host-%d,2.1", i, i);
        char szFrom[32];
        std::snprintf(szFrom, sizeof szFrom, "10.77.%d.%d", 16 + i / 250, 1 + i % 250);
        net.Reply(static_cast<DWORD>(5 + i % 500), szReply, szFrom, 9959);
    }
}

struct Spread {
    double dMedian, dLow, dHigh;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const int nDevices = argc > 1 ? std::atoi(argv[1]) : 4000;
    test::FakeNetwork net;
    CReportModel report;
    g_AppGlobals.pReportWindow = &report;
    SearchOptions options;
    options.bEveryDevice = true;
    options.nListenMs = 1000;
    CDeviceInfo info;
    const std::string path = "/tmp/metrics-bench-" + std::to_string(getpid()) + ".prom";
    PrometheusFile file(path, "Halle 3");
    JsonPrinter printer([](std::string_view) {});
    // A watch each, so that each round of either is like the one before it.
    DeviceWatch plainWatch;
    DeviceWatch metricsWatch;
    const auto now = [] { return std::string("2027-01-03T12:00:00Z"); };
    WatchSession plain(plainWatch, {&printer, now, [] { return true; }, [] { return false; }});
    WatchSession withMetrics(
        metricsWatch,
        {&printer, now, [] { return true; }, [] { return false; }, &file,
         [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }});
    const auto round = [&](WatchSession& session) {
        net.m_sentTo.clear();
        net.m_sendTimes.clear();
        ScriptRound(net, nDevices);
        g_pSearchSink = &session;
        const auto start = std::chrono::steady_clock::now();
        info.SearchDevices(&options);
        session.EndRound(1.0);
        g_pSearchSink = nullptr;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    round(plain);  // the warm-up: every device appears, the buffers grow
    round(withMetrics);
    std::vector<double> without, with;
    for (int i = 0; i < 9; ++i) {
        // By turns, ABBA: what drifts in the machine falls on both alike.
        if (i % 2 == 0) {
            without.push_back(round(plain));
            with.push_back(round(withMetrics));
        } else {
            with.push_back(round(withMetrics));
            without.push_back(round(plain));
        }
    }
    const std::string text = file.Text({});
    std::remove(path.c_str());
    g_AppGlobals.pReportWindow = nullptr;
    if (info.m_listing.size() != static_cast<size_t>(nDevices) ||
        text.find("serial_number=\"S0\"") == std::string::npos) {
        std::fprintf(stderr, "metrics_bench: %zu devices listed, no file written\n",
                     info.m_listing.size());
        return 2;
    }
    const Spread a = SpreadOf(without);
    const Spread b = SpreadOf(with);
    const double dShare = (b.dMedian - a.dMedian) / a.dMedian;
    std::printf(
        "metrics_bench: %d devices: a watch round %.2f ms (median of 9, %.2f-%.2f), with "
        "--prometheus %.2f ms (%.2f-%.2f): the file adds %.3f of the round (at most 0.5 here); "
        "the file %zu bytes, %.0f a device\n",
        nDevices, a.dMedian, a.dLow, a.dHigh, b.dMedian, b.dLow, b.dHigh, dShare, text.size(),
        static_cast<double>(text.size()) / nDevices);
    // BENCH_GOALS=0 (a sanitizer build): the figures alone.
    const char* pszGoals = std::getenv("BENCH_GOALS");
    const bool bGoals = pszGoals == nullptr || std::string(pszGoals) != "0";
    return !bGoals || dShare < 0.5 ? 0 : 1;
}
