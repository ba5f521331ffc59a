#include "platform/net/windows/AdapterList.h"

#include <winsock2.h>
// After winsock2.h, which they need.
#include <iphlpapi.h>
#include <ws2ipdef.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/system/windows/LateLoad.h"

namespace ws::system {

namespace {

// The adapters with their IPv4 addresses, as GetAdaptersAddresses gives them; empty when
// the system cannot say. IP Helper is loaded with the first search, not with the program.
std::vector<unsigned char> AdapterList(ULONG flags) {
    using GetAdaptersAddressesCall = decltype(&::GetAdaptersAddresses);
    static const auto pfnGetAdaptersAddresses =
        platform::LateLoad<GetAdaptersAddressesCall>(L"iphlpapi.dll", "GetAdaptersAddresses");
    std::vector<unsigned char> list;
    if (pfnGetAdaptersAddresses == nullptr) {
        return list;
    }
    // The list's size is known only by asking; adapters may come between two calls.
    ULONG cbList = 16 * 1024;
    ULONG nResult = ERROR_BUFFER_OVERFLOW;
    for (int nTry = 0; nTry < 3 && nResult == ERROR_BUFFER_OVERFLOW; ++nTry) {
        list.resize(cbList);
        nResult = pfnGetAdaptersAddresses(
            AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.data()), &cbList);
    }
    if (nResult != NO_ERROR) {
        list.clear();
    }
    return list;
}

const IP_ADAPTER_ADDRESSES* FirstAdapter(const std::vector<unsigned char>& list) {
    return list.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(list.data());
}

constexpr ULONG kSkipAllButUnicast =
    GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;

// Each IPv4 address of an adapter, in network byte order; false when fn says stop.
template <class Fn>
bool ForEachIPv4(const IP_ADAPTER_ADDRESSES& adapter, Fn fn) {
    for (const IP_ADAPTER_UNICAST_ADDRESS* pAddress = adapter.FirstUnicastAddress;
         pAddress != nullptr; pAddress = pAddress->Next) {
        const SOCKADDR* pSocketAddress = pAddress->Address.lpSockaddr;
        if (pSocketAddress != nullptr && pSocketAddress->sa_family == AF_INET &&
            !fn(reinterpret_cast<const sockaddr_in*>(pSocketAddress)->sin_addr.s_addr)) {
            return false;
        }
    }
    return true;
}

// The user's name for an adapter: its friendly name (as ipconfig shows it, in the
// system's ANSI code page as the command line comes), its GUID name, or its index.
bool NamesAdapter(const char* pszName, const IP_ADAPTER_ADDRESSES& adapter) {
    wchar_t szWide[256] = {};
    if (adapter.FriendlyName != nullptr &&
        ::MultiByteToWideChar(CP_ACP, 0, pszName, -1, szWide, 256) > 0 &&
        ::_wcsicmp(szWide, adapter.FriendlyName) == 0) {
        return true;
    }
    if (adapter.AdapterName != nullptr && ::_stricmp(pszName, adapter.AdapterName) == 0) {
        return true;
    }
    char* pEnd = nullptr;
    const unsigned long nIndex = std::strtoul(pszName, &pEnd, 10);
    return pszName[0] >= '0' && pszName[0] <= '9' && *pEnd == '\0' && nIndex == adapter.IfIndex;
}

// The adapter's name as ipconfig shows it, in Windows-1252 (the report's text), into a
// field of nSize bytes, zero-terminated. Converted whole, then cut to the field: a name
// longer than the field keeps its start.
void CopyFriendlyName(const IP_ADAPTER_ADDRESSES& adapter, char* pszField, size_t nSize) {
    char szName[256] = {};
    if (adapter.FriendlyName != nullptr) {
        ::WideCharToMultiByte(1252, 0, adapter.FriendlyName, -1, szName, sizeof szName - 1, "?",
                              nullptr);
    }
    std::snprintf(pszField, nSize, "%s", szName);
}

}  // namespace

int OperationalAddresses(uint32_t* pAddresses, int nCapacity) {
    const std::vector<unsigned char> list =
        AdapterList(kSkipAllButUnicast | GAA_FLAG_SKIP_FRIENDLY_NAME);
    if (list.empty()) {
        return -1;
    }
    int nAddresses = 0;
    for (const auto* pAdapter = FirstAdapter(list); pAdapter != nullptr;
         pAdapter = pAdapter->Next) {
        if (pAdapter->OperStatus != IfOperStatusUp) {
            continue;
        }
        const bool bAllFit = ForEachIPv4(*pAdapter, [&](uint32_t address) {
            if (nAddresses == nCapacity) {
                return false;
            }
            pAddresses[nAddresses++] = address;
            return true;
        });
        if (!bAllFit) {
            return -1;  // an address left out would count as not operational
        }
    }
    return nAddresses;
}

int BroadcastAdapters(BroadcastAdapter* pAdapters, int nCapacity) {
    const std::vector<unsigned char> list = AdapterList(kSkipAllButUnicast);
    if (list.empty()) {
        return -1;
    }
    int nAdapters = 0;
    for (const auto* pEntry = FirstAdapter(list); pEntry != nullptr && nAdapters < nCapacity;
         pEntry = pEntry->Next) {
        const bool bHasIPv4 = !ForEachIPv4(*pEntry, [](uint32_t) { return false; });
        if (pEntry->OperStatus != IfOperStatusUp || !bHasIPv4) {
            continue;
        }
        BroadcastAdapter& adapter = pAdapters[nAdapters++];
        adapter =
            BroadcastAdapter{pEntry->IfIndex, pEntry->IfType == IF_TYPE_SOFTWARE_LOOPBACK, {}};
        CopyFriendlyName(*pEntry, adapter.szName, sizeof adapter.szName);
    }
    return nAdapters;
}

bool FindArrivalAdapter(uint32_t nIfIndex, uint32_t nLocalAddress, ArrivalAdapter* pAdapter) {
    const std::vector<unsigned char> list = AdapterList(kSkipAllButUnicast);
    for (const auto* pEntry = FirstAdapter(list); pEntry != nullptr; pEntry = pEntry->Next) {
        if (pEntry->IfIndex != nIfIndex) {
            continue;
        }
        const IP_ADAPTER_UNICAST_ADDRESS* pChosen = nullptr;
        for (const IP_ADAPTER_UNICAST_ADDRESS* pAddress = pEntry->FirstUnicastAddress;
             pAddress != nullptr; pAddress = pAddress->Next) {
            const SOCKADDR* pSocketAddress = pAddress->Address.lpSockaddr;
            if (pSocketAddress == nullptr || pSocketAddress->sa_family != AF_INET) {
                continue;
            }
            const uint32_t nAddress =
                reinterpret_cast<const sockaddr_in*>(pSocketAddress)->sin_addr.s_addr;
            if (pChosen == nullptr || nAddress == nLocalAddress) {
                pChosen = pAddress;
            }
        }
        if (pChosen == nullptr) {
            return false;
        }
        *pAdapter = ArrivalAdapter{};
        pAdapter->nAddress =
            reinterpret_cast<const sockaddr_in*>(pChosen->Address.lpSockaddr)->sin_addr.s_addr;
        // ConvertLengthToIpv4Mask's result, without importing it: the prefix's bits set, in
        // network byte order.
        const UINT8 nPrefix = pChosen->OnLinkPrefixLength;
        pAdapter->nMask = htonl(nPrefix == 0 ? 0 : nPrefix >= 32 ? ~0u : ~0u << (32 - nPrefix));
        CopyFriendlyName(*pEntry, pAdapter->szName, sizeof pAdapter->szName);
        return true;
    }
    return false;
}

bool FindAdapter(const char* pszName, Adapter* pAdapter) {
    const std::vector<unsigned char> list = AdapterList(kSkipAllButUnicast);
    for (const auto* pEntry = FirstAdapter(list); pEntry != nullptr; pEntry = pEntry->Next) {
        if (!NamesAdapter(pszName, *pEntry)) {
            continue;
        }
        *pAdapter = Adapter{pEntry->IfIndex, pEntry->OperStatus == IfOperStatusUp, 0, {}};
        ForEachIPv4(*pEntry, [&](uint32_t address) {
            if (pAdapter->nAddresses < static_cast<int>(std::size(pAdapter->addresses))) {
                pAdapter->addresses[pAdapter->nAddresses++] = address;
            }
            return true;
        });
        return true;
    }
    return false;
}

}  // namespace ws::system
