// The grouping of devices by address (address conflicts) when every device answers from
// one address: a forged flood, or a gateway that answers for many. 16,384 and 65,536
// devices by turns (ABBA, a warm-up first), medians of 9: the cost must grow with the
// devices, not with their square, so the larger costs about 4 times the smaller; the goal
// holds it under 8 (the square would be 16).
// Usage: conflict_bench [RUNS] (default 9)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "discovery/AddressConflict.h"
#include "discovery/DeviceEntry.h"

namespace {

std::vector<DeviceEntry> FromOneAddress(size_t nDevices) {
    std::vector<DeviceEntry> entries(nDevices);
    for (size_t i = 0; i < nDevices; ++i) {
        entries[i] = DeviceEntry{};
        entries[i].addrIPv4.sin_family = 2;
        const BYTE address[4] = {10, 77, 16, 10};
        std::memcpy(entries[i].addrIPv4.sin_addr.s_b, address, 4);
        std::snprintf(entries[i].szSerialNumber, sizeof entries[i].szSerialNumber, "SIM%06zu", i);
    }
    return entries;
}

double MillisecondsToGroup(const std::vector<const DeviceEntry*>& devices) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<bool> flags = ConflictFlags(devices);
    const auto end = std::chrono::steady_clock::now();
    if (std::count(flags.begin(), flags.end(), true) != static_cast<long>(devices.size())) {
        std::fputs("conflict_bench: not every device was seen in conflict\n", stderr);
        std::exit(2);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int nRuns = argc > 1 ? std::atoi(argv[1]) : 9;
    const std::vector<DeviceEntry> small = FromOneAddress(16384);
    const std::vector<DeviceEntry> large = FromOneAddress(65536);
    std::vector<const DeviceEntry*> smallList;
    std::vector<const DeviceEntry*> largeList;
    for (const DeviceEntry& entry : small) {
        smallList.push_back(&entry);
    }
    for (const DeviceEntry& entry : large) {
        largeList.push_back(&entry);
    }
    MillisecondsToGroup(smallList);  // warm-up
    std::vector<double> smallMs;
    std::vector<double> largeMs;
    for (int i = 0; i < nRuns; ++i) {
        // By turns: A B B A ...
        if (i % 2 == 0) {
            smallMs.push_back(MillisecondsToGroup(smallList));
            largeMs.push_back(MillisecondsToGroup(largeList));
        } else {
            largeMs.push_back(MillisecondsToGroup(largeList));
            smallMs.push_back(MillisecondsToGroup(smallList));
        }
    }
    const double nSmall = Median(smallMs);
    const double nLarge = Median(largeMs);
    const double ratio = nLarge / nSmall;
    std::printf(
        "conflict_bench: one address, median of %d: 16384 devices %.2f ms (%.0f ns a device, "
        "spread %.2f-%.2f), 65536 devices %.2f ms (%.0f ns a device, spread %.2f-%.2f): "
        "%.2fx for 4x the devices\n",
        nRuns, nSmall, nSmall * 1e6 / 16384, *std::min_element(smallMs.begin(), smallMs.end()),
        *std::max_element(smallMs.begin(), smallMs.end()), nLarge, nLarge * 1e6 / 65536,
        *std::min_element(largeMs.begin(), largeMs.end()),
        *std::max_element(largeMs.begin(), largeMs.end()), ratio);
    if (ratio > 8) {
        std::puts("FAIL: the grouping grows faster than the devices (goal: under 8x)");
        return 1;
    }
    return 0;
}
