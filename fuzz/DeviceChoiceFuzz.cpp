// Fuzz target: the open-device dialog's list line and URLs from any table entry (every
// text zero-terminated within its field, as the table guarantees).
#include <cstdlib>
#include <cstring>

#include "DeviceChoice.h"

namespace {

template <size_t N>
void Terminate(char (&szField)[N]) {
    szField[N - 1] = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    DeviceEntry entry{};
    std::memcpy(&entry, pData, std::min(nSize, sizeof entry));
    Terminate(entry.szIPv4Address);
    Terminate(entry.szIPv6Address);
    Terminate(entry.szDNSName);
    Terminate(entry.szManufacturer);
    Terminate(entry.szProduct);
    Terminate(entry.szModel);
    Terminate(entry.szSerialNumber);
    Terminate(entry.szHostName);
    Terminate(entry.szFirmwareVersion);

    const std::string line = DeviceListLine(entry);
    if (line.size() > 80 + 2 * 75 + 44) {
        std::abort();
    }
    for (const OpenBy way : {OpenBy::Name, OpenBy::IPv4Address, OpenBy::DoubleClick}) {
        const std::optional<std::string> url = DeviceUrl(entry, way);
        if (url && (url->rfind("http://", 0) != 0 || url->back() != '/')) {
            std::abort();
        }
    }
    return 0;
}
