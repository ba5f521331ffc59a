// The discovery state: the table of found devices and the product family searched for.
//
// theDeviceInfo is the one instance; it is constructed before any other global object
// and before any window. Readers use the members directly and look only at entries below
// m_nDevices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "discovery/DeviceArrival.h"
#include "discovery/DeviceEntry.h"
#include "discovery/DeviceInventory.h"
#include "discovery/ListedDevice.h"
#include "discovery/SearchOptions.h"
#include "discovery/SearchSink.h"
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
    void ReportWhereHeard(const DeviceEntry& device, const DeviceArrival& arrival);
    // After the search: a warning for each address that devices with different serial
    // numbers answered from.
    void ReportAddressConflicts();

    int32_t m_nVerbosity = 0;  // at 1 or more the search reports where it sends
    int32_t m_nDevices = 0;    // entries in use, from the start of m_Devices
    char m_szProductName[40] = {};
    DeviceEntry m_Devices[kMaxDevices] = {};
    DeviceArrival m_Arrivals[kMaxDevices] = {};  // beside each entry, in the same order
    // Every distinct device that answered in the last search: the table's and the rest.
    DeviceInventory m_inventory;
    // Devices that answered in the last search but are not listed: beyond the table's
    // 40, or with every device listed (SearchOptions::bEveryDevice) beyond the
    // inventory's ceiling. With m_bUnlistedAtLeast the count is a lower bound (the
    // system dropped datagrams).
    int32_t m_nUnlistedDevices = 0;
    bool m_bUnlistedAtLeast = false;
    // What the last search sent its request to.
    SearchScope m_asked;
    // What the last search lists, in the table's order (the table's 40, or with every
    // device listed the inventory's), with the address conflicts among them: grouped
    // once, at the search's end.
    std::vector<ListedDevice> m_listing;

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
    // With every device listed: while the system says it dropped datagrams during the
    // last wait (they came faster than they could be read), the request once more and
    // another wait, three more at most. False when a send or the wait failed.
    bool AskAgainWhileLost(ws::SOCKET s, SearchContext& context);
    // Collects replies until the given tick, between sends.
    bool ReceiveUntil(ws::SOCKET s, DWORD dwUntil, SearchContext& context);
    // Waits up to dwSelectMs for one datagram and takes in the reply it may be.
    Datagram AwaitDatagram(ws::SOCKET s, DWORD dwSelectMs, SearchContext& context);
    // Whether the options' caller asked the search to stop waiting.
    bool StopAsked() const;
    // The interface the options name, or null for every interface.
    const ws::NamedInterface* ChosenInterface() const;
};

// Constructed first, before every other global object of the program (the application
// object included), at start-up rather than at compile time: so the program file keeps
// no image of its table (all zero bytes until a search), only the name is copied in.
extern CDeviceInfo theDeviceInfo;
