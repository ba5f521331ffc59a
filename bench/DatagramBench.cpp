// The cost of one received datagram in a search: test and parse, the repeat test against
// a full table, and the sorted insertion at its worst (in front of 39 entries).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "discovery/DeviceInventory.h"
#include "discovery/DeviceReply.h"

namespace {

const char kReply[] = "QAX,morva,ML-8,A0001,logger-17.lab.example.com,2.1.48";

SOCKADDR_IN Sender() {
    SOCKADDR_IN sender{};
    sender.sin_family = 2;
    sender.sin_port = ws::htons(9959);
    const BYTE address[4] = {10, 77, 1, 17};
    std::memcpy(sender.sin_addr.s_b, address, 4);
    return sender;
}

// A table of 39 devices with serial numbers above the benchmark reply's.
CDeviceInfo& TableOf39() {
    static CDeviceInfo info;
    if (info.m_nDevices == 0) {
        for (int i = 0; i < 39; ++i) {
            char szReply[64];
            std::snprintf(szReply, sizeof szReply, "QAX,morva,ML-8,B%04d,host%d,2.1", i, i);
            DeviceEntry entry;
            TestAndParseReply(szReply, "QAX,morva", "morva", Sender(), entry);
            StoreInSortOrder(info, entry, {});
        }
    }
    return info;
}

// The repeat test against an inventory of N devices: the same cost for 40 as for 4000.
void ParseAndRepeatTest(benchmark::State& state) {
    DeviceInventory inventory;
    for (int i = 0; i < state.range(0); ++i) {
        char szReply[64];
        std::snprintf(szReply, sizeof szReply, "QAX,morva,ML-8,B%05d,host%d,2.1", i, i);
        DeviceEntry entry;
        TestAndParseReply(szReply, "QAX,morva", "morva", Sender(), entry);
        size_t nIndex = 0;
        inventory.Add(entry, &nIndex);
    }
    DeviceEntry entry;
    size_t nIndex = 0;
    TestAndParseReply(kReply, "QAX,morva", "morva", Sender(), entry);
    inventory.Add(entry, &nIndex);
    for (auto _ : state) {
        const ReplyParse parse = TestAndParseReply(kReply, "QAX,morva", "morva", Sender(), entry);
        benchmark::DoNotOptimize(parse);
        benchmark::DoNotOptimize(inventory.Add(entry, &nIndex));
    }
}
BENCHMARK(ParseAndRepeatTest)->Arg(40)->Arg(4000);

void InsertInFrontOf39(benchmark::State& state) {
    CDeviceInfo& info = TableOf39();
    DeviceEntry entry;
    TestAndParseReply(kReply, "QAX,morva", "morva", Sender(), entry);
    for (auto _ : state) {
        benchmark::DoNotOptimize(StoreInSortOrder(info, entry, {}));
        // Take it out again so that every pass inserts in front of the same 39.
        std::memmove(&info.m_Devices[0], &info.m_Devices[1], 39 * sizeof(DeviceEntry));
        std::memset(&info.m_Devices[39], 0, sizeof(DeviceEntry));
        --info.m_nDevices;
    }
}
BENCHMARK(InsertInFrontOf39);

}  // namespace

BENCHMARK_MAIN();
