// The discovery state: the table of found devices and the product family searched for.
//
// theDeviceInfo is the one instance; it is constant-initialised, so it exists before any
// other global object is constructed and before any window. Readers use the members
// directly and look only at entries below m_nDevices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "discovery/DeviceArrival.h"
#include "discovery/SearchOptions.h"
#include "platform/net/WinSock.h"

inline constexpr int kMaxDevices = 40;

// What one search carries from its sends to its wait.
struct SearchContext;

// What a search asked: how many interfaces got their network's broadcast, how many
// broadcasts went out, how many target addresses were asked.
struct SearchScope {
    int nInterfaces = 0;
    int nBroadcasts = 0;
    uint32_t nAddresses = 0;
};

// One found device, as a plain record of 1500 bytes with no gaps: the search compares
// whole records byte for byte. Every text is zero-terminated inside its field; a field's
// width counts the terminator. Texts are the reply's 8-bit bytes, unconverted.
struct DeviceEntry {
    SOCKADDR_IN addrIPv4;        // the reply's sender, exactly as the receive call gave it
    SOCKADDR_IN6 addrIPv6;       // left zero: the search receives over IPv4 only
    char szIPv4Address[72];      // the sender's address as dotted-decimal text
    char szIPv6Address[72];      // left empty by the search
    DWORD dwIPv6ScopeId;         // left zero by the search
    char szDNSName[1028];        // reply field 5 whole, when it holds a dot
    char szManufacturer[40];     // reply field 1, always "QAX"
    char szProduct[40];          // reply field 2, begins with the product name
    char szModel[40];            // reply field 3, the type designation
    char szSerialNumber[40];     // reply field 4; the table's sort key
    char szHostName[80];         // reply field 5 up to its first dot
    char szFirmwareVersion[40];  // reply field 6
};

static_assert(sizeof(DeviceEntry) == 1500);
// No padding anywhere: every byte belongs to a field.
static_assert(std::has_unique_object_representations_v<DeviceEntry>);
static_assert(std::is_trivially_copyable_v<DeviceEntry> && std::is_standard_layout_v<DeviceEntry>);
static_assert(offsetof(DeviceEntry, addrIPv6) == 16);
static_assert(offsetof(DeviceEntry, szIPv4Address) == 44);
static_assert(offsetof(DeviceEntry, szIPv6Address) == 116);
static_assert(offsetof(DeviceEntry, dwIPv6ScopeId) == 188);
static_assert(offsetof(DeviceEntry, szDNSName) == 192);
static_assert(offsetof(DeviceEntry, szManufacturer) == 1220);
static_assert(offsetof(DeviceEntry, szProduct) == 1260);
static_assert(offsetof(DeviceEntry, szModel) == 1300);
static_assert(offsetof(DeviceEntry, szSerialNumber) == 1340);
static_assert(offsetof(DeviceEntry, szHostName) == 1380);
static_assert(offsetof(DeviceEntry, szFirmwareVersion) == 1460);

class CDeviceInfo {
public:
    CDeviceInfo();

    // Finds the devices that answer on the computer's IPv4 networks and fills the table;
    // with options (a command line's), asks as they say, else the plain search. The
    // search's own steps are in discovery/DeviceInfo.cpp.
    void SearchDevices(const SearchOptions* pOptions = nullptr);

    // The report texts of a search (discovery/SearchReport.cpp).
    // Opens the report of a new search: banner, header, and every device of the table.
    void ReportSearchStart();
    // Describes one device in a block of indented lines.
    void ReportFoundDevice(const DeviceEntry& device);
    // After a listed device's block: where it was heard (verbose), and a warning when it
    // answered from outside that network.
    void ReportWhereHeard(int nIndex);
    // After the search: a warning for each address that devices with different serial
    // numbers answered from.
    void ReportAddressConflicts();

    int32_t m_nVerbosity = 0;  // at 1 or more the search reports where it sends
    int32_t m_nDevices = 0;    // entries in use, from the start of m_Devices
    char m_szProductName[40] = {};
    DeviceEntry m_Devices[kMaxDevices] = {};
    DeviceArrival m_Arrivals[kMaxDevices] = {};  // beside each entry, in the same order
    // Devices that answered in the last search but found the table full; with
    // m_bUnlistedAtLeast the count is a lower bound (the system dropped datagrams, or
    // too many answered to tell repeats apart).
    int32_t m_nUnlistedDevices = 0;
    bool m_bUnlistedAtLeast = false;
    // What the last search sent its request to.
    SearchScope m_asked;

private:
    // The running search's options; null for the plain search and between searches.
    const SearchOptions* m_pOptions = nullptr;

    enum class Datagram { None, Received, Failed };

    // The send phase, once, or for each round the options ask, a second apart
    // (discovery/SearchRounds.cpp, with ReceiveUntil).
    bool SendRounds(ws::SOCKET s, SearchContext& context);
    // The search's send phase: the limited broadcast, then each interface's directed
    // broadcast. False when a send failed; the search then closes without waiting.
    bool SendRequests(ws::SOCKET s);
    bool SendRequest(ws::SOCKET s, const char* pszRequest, const SOCKADDR_IN& destination);
    // A send's result: false, with the error line and its location, unless the whole
    // request went.
    static bool CheckSend(int nSent);
    // Instead of broadcasting: asks each target address, at the options' pace, with the
    // replies received in between. False when the socket failed (discovery/TargetSweep.cpp,
    // with ReportTargetRange and SendToTarget).
    bool AskTargets(ws::SOCKET s, bool bFirstRound, SearchContext& context);
    void ReportTargetRange(const TargetList::Range& range) const;
    bool SendToTarget(ws::SOCKET s, uint32_t nAddress, SearchContext& context);
    // Collects replies until the network has been quiet long enough (true) or a call
    // failed (false).
    bool WaitForReplies(ws::SOCKET s, SearchContext& context);
    // Collects replies until the given tick, between sends.
    bool ReceiveUntil(ws::SOCKET s, DWORD dwUntil, SearchContext& context);
    // Waits up to dwSelectMs for one datagram and takes in the reply it may be.
    Datagram AwaitDatagram(ws::SOCKET s, DWORD dwSelectMs, SearchContext& context);
    // The interface the options name, or null for every interface.
    const ws::NamedInterface* ChosenInterface() const;
};

// Constructed first, before every other global object of the program (the application
// object included), at start-up rather than at compile time: so the program file keeps
// no image of its table (all zero bytes until a search), only the name is copied in.
extern CDeviceInfo theDeviceInfo;
