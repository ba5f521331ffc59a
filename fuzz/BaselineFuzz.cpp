// Fuzz target: what a user hands morva-find as --baseline: any bytes, read as JSON or CSV,
// and when they are a device list, compared with one listed device.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Baseline.h"
#include "BaselineReader.h"

namespace {

void Check(bool bHolds) {
    if (!bHolds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    std::vector<Device> devices;
    std::string error;
    if (!ReadBaseline(bytes, devices, error)) {
        Check(!error.empty());  // a refusal always says why
        return 0;
    }
    for (const Device& device : devices) {
        Check(device.serialNumber.size() <= 4 * 39 && device.dnsName.size() <= 4 * 1027);
    }
    DeviceEntry entry{};
    DeviceArrival arrival{};
    const std::vector<ListedDevice> listed = {{&entry, &arrival, false}};
    const BaselineComparison comparison = CompareWithBaseline(listed, devices);
    Check(comparison.listed.size() == 1);
    Check(comparison.missing.size() + (comparison.listed[0].pBaseline != nullptr ? 1 : 0) ==
          devices.size());
    return 0;
}
