// The device search: broadcasts "*IDN?" to UDP port 9959, collects the replies until the
// network has been quiet for about four seconds, and fills the device table. The
// operations stand here in the order of the search; the rounds and the target sweep
// that options add (discovery/SearchRounds.cpp, discovery/TargetSweep.cpp) and the
// wait's timing (discovery/WaitTiming.cpp) live beside it. Every failure the search
// detects is reported from this file, so the location line names it.
#include "discovery/DeviceInfo.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/AppGlobals.h"
#include "discovery/DeviceListing.h"
#include "discovery/DeviceReply.h"
#include "discovery/DiscoveryProtocol.h"
#include "discovery/ErrorMeaning.h"
#include "discovery/ReportMessage.h"
#include "discovery/SearchContext.h"
#include "discovery/SearchMessages.h"
#include "platform/os/TickCount.h"
#include "report/Report.h"
#include "report/ReportModel.h"

// The earliest priority a program may give (GCC's and Clang's), so that no other global
// object's constructor finds the table unnamed.
__attribute__((init_priority(101))) CDeviceInfo theDeviceInfo;

SearchSink* g_pSearchSink = nullptr;

CDeviceInfo::CDeviceInfo() {
    constexpr char kProductName[] = "morva";
    // A bounded copy; the last character stays zero whatever the name.
    for (size_t i = 0; i < sizeof m_szProductName && i < sizeof kProductName; ++i) {
        m_szProductName[i] = kProductName[i];
    }
    m_szProductName[sizeof m_szProductName - 1] = '\0';
}

namespace {

constexpr int kInterfaceListCapacity = 64;

constexpr char kFunctionText[] = "CDeviceInfo::SearchDevices";

bool HasAddress(const ws::NamedInterface& named, const IN_ADDR& address) {
    for (int i = 0; i < named.nAddresses; ++i) {
        if (std::memcmp(named.addresses[i].s_b, address.s_b, 4) == 0) {
            return true;
        }
    }
    return false;
}

// Windows reports an ICMP error that a datagram drew (port unreachable from a host with
// nothing on port 9959, or a sweep's unused address) at the socket's next call: a send
// would fail with 10054 and end the search, a later round of --repeat too. The search
// asks for nothing that error tells.
void IgnoreIcmpErrors(ws::SOCKET s) {
    const BOOL bReport = FALSE;
    ws::WSAIoctl(s, ws::SIO_UDP_CONNRESET, &bReport, sizeof bReport, nullptr, 0, nullptr, nullptr,
                 nullptr);
}

// Where the search detected a failure: this file, so its location line names it.
ErrorPlace Here(int nLine) {
    return {kFunctionText, __FILE__, nLine};
}

}  // namespace

void CDeviceInfo::SearchDevices(const SearchOptions* pOptions) {
    m_pOptions = pOptions;
    SearchContext context{};
    FormatReplyPrefix(m_szProductName, context.szPrefix);
    context.timing = WaitTimingFor(m_pOptions);

    std::memset(m_Devices, 0, sizeof m_Devices);
    std::fill(std::begin(m_Arrivals), std::end(m_Arrivals), DeviceArrival{});
    m_nDevices = 0;
    m_inventory.Clear();
    m_nUnlistedDevices = 0;
    m_bUnlistedAtLeast = false;
    m_asked = {};
    m_listing.clear();

    // The header's writes and the sends draw nothing until the search first waits: the
    // first request leaves without waiting for the report control, which Windows repaints
    // on every change.
    ReportHoldDrawing();
    ReportSearchStart();
    ReportSeparator();

    // The reverse-path filter's count before and after: what it dropped meanwhile.
    unsigned long long nDropsBefore = 0;
    const bool bDropsCounted = ws::ReversePathDrops(&nDropsBefore);
    const ws::SOCKET s = ws::socket(ws::WS_AF_INET, ws::WS_SOCK_DGRAM, ws::WS_IPPROTO_UDP);
    if (s == ws::INVALID_SOCKET) {
        ReportErrorLine(Here(__LINE__), "ERROR: Could not create IPv4 socket\r\n");
    } else {
        IgnoreIcmpErrors(s);
        // A watch's round listens for as long as the round lasts.
        const uint32_t nListenMs = m_pOptions != nullptr ? m_pOptions->nListenMs : 0;
        const DWORD dwListenStart = GetTickCount();
        if (SendRounds(s, context) &&
            (nListenMs > 0 ? ReceiveUntil(s, dwListenStart + nListenMs, context)
                           : WaitForReplies(s, context) && AskAgainWhileLost(s, context))) {
            ReportSeparator();
            ReportF(ReportInGerman() ? "... fertig.\r\n" : "... done.\r\n");
        }
        // What was lost after the last request: devices may be missing.
        const DWORD nLost = ws::DroppedDatagrams(s) - context.nDropsAsked;
        context.unlisted.NoteDrops(nLost);
        ws::shutdown(s, ws::SD_BOTH);
        ws::closesocket(s);
        ReportUnroutable(context.nUnroutable, context.nTargetSends);
        context.oversized.Report();
        const bool bEveryDevice = m_pOptions != nullptr && m_pOptions->bEveryDevice;
        m_listing = ListedDevices(*this, bEveryDevice);
        ReportAddressConflicts();
        unsigned long long nDropsAfter = 0;
        if (bDropsCounted && ws::ReversePathDrops(&nDropsAfter) && nDropsAfter > nDropsBefore) {
            ReportReversePathDrops(nDropsAfter - nDropsBefore);
        }
        const size_t nUnlisted = bEveryDevice ? m_inventory.Beyond()
                                              : m_inventory.Stored() + m_inventory.Beyond() -
                                                    static_cast<size_t>(m_nDevices);
        if (m_inventory.BeyondIsLowerBound()) {
            context.unlisted.NoteUncounted();
        }
        context.unlisted.Report(nUnlisted, bEveryDevice ? m_inventory.Ceiling() : kMaxDevices);
        m_nUnlistedDevices = static_cast<int32_t>(nUnlisted);
        m_bUnlistedAtLeast = context.unlisted.AtLeast();
        if (g_pSearchSink != nullptr) {
            g_pSearchSink->DatagramsLost(nLost);
            g_pSearchSink->DevicesLeftOut(nUnlisted, m_bUnlistedAtLeast);
        }
    }

    ReportReleaseDrawing();  // when it failed before it waited
    if (CReportModel* pReportWindow = g_AppGlobals.pReportWindow) {
        if (!pReportWindow->EndsWithLineBreakAt(2)) {
            pReportWindow->WriteReport("\r\n");
        }
        pReportWindow->FlushReport();
    }
    m_pOptions = nullptr;
}

bool CDeviceInfo::SendRequests(ws::SOCKET s) {
    AllowBroadcast(s);
    // An interface the user named: every broadcast leaves by it alone.
    const ws::NamedInterface* pInterface = ChosenInterface();
    if (pInterface != nullptr) {
        const DWORD dwIndex = ws::htonl(pInterface->dwIndex);
        if (ws::setsockopt(s, ws::WS_IPPROTO_IP, ws::WS_IP_UNICAST_IF,
                           reinterpret_cast<const char*>(&dwIndex),
                           sizeof dwIndex) == ws::SOCKET_ERROR) {
            const int nError = ws::WSAGetLastError();
            ReportErrorLine(Here(__LINE__), "ERROR: setsockopt(IP_UNICAST_IF) returned %d.\r\n",
                            nError);
            ReportErrorMeaning(nError);
            return false;
        }
    }

    SOCKADDR_IN destination = DeviceAddress(0xFFFFFFFF);

    char szBuffer[kBufferSize] = {};
    std::strncpy(szBuffer, kRequest, kMaxReplyLength);

    ReportSeparator();
    if (!SendRequest(s, szBuffer, destination)) {
        return false;
    }
    if (m_nVerbosity >= 1) {
        ReportBroadcastInterfaces(s);
    }
    ReportSeparator();

    INTERFACE_INFO interfaces[kInterfaceListCapacity];
    DWORD cbReturned = 0;
    int nInterfaces = 0;
    if (ws::WSAIoctl(s, ws::SIO_GET_INTERFACE_LIST, nullptr, 0, interfaces, sizeof interfaces,
                     &cbReturned, nullptr, nullptr) != ws::SOCKET_ERROR) {
        nInterfaces = static_cast<int>(cbReturned / sizeof(INTERFACE_INFO));
        nInterfaces = nInterfaces < kInterfaceListCapacity ? nInterfaces : kInterfaceListCapacity;
    } else if (ws::WSAGetLastError() == ws::WSAEFAULT) {
        // More addresses than the list holds: no network gets its directed broadcast,
        // and a device that hears only that one would be missed without a word.
        ReportInterfaceListFull(kInterfaceListCapacity);
    }
    for (int i = 0; i < nInterfaces; ++i) {
        const SOCKADDR_IN& address = interfaces[i].iiAddress.AddressIn;
        const SOCKADDR_IN& netmask = interfaces[i].iiNetmask.AddressIn;
        // Loopback counts only when it is the computer's one interface.
        if (address.sin_family != ws::WS_AF_INET ||
            (nInterfaces != 1 && address.sin_addr.s_b[0] == 127 && pInterface == nullptr) ||
            (pInterface != nullptr && !HasAddress(*pInterface, address.sin_addr))) {
            continue;
        }
        ++m_asked.nInterfaces;
        for (int b = 0; b < 4; ++b) {
            destination.sin_addr.s_b[b] =
                static_cast<BYTE>(address.sin_addr.s_b[b] | ~netmask.sin_addr.s_b[b]);
        }
        if (!SendRequest(s, szBuffer, destination)) {
            return false;
        }
    }
    ReportSeparator();
    return true;
}

bool CDeviceInfo::SendRequest(ws::SOCKET s, const char* pszRequest,
                              const SOCKADDR_IN& destination) {
    if (m_nVerbosity >= 1) {
        char szAddress[20] = {};
        ws::inet_ntop(ws::WS_AF_INET, destination.sin_addr.s_b, szAddress, sizeof szAddress);
        ReportNoteLine(
            ReportInGerman() ? "IPv4 broadcast auf '%s'.\r\n" : "IPv4 broadcast onto '%s'.\r\n",
            szAddress);
    }
    ++m_asked.nBroadcasts;
    const int nSent =
        ws::sendto(s, pszRequest, kRequestLength, 0, &destination, sizeof destination);
    return CheckSend(nSent);
}

bool CDeviceInfo::CheckSend(int nSent) {
    if (nSent < 0) {
        const int nError = ws::WSAGetLastError();
        ReportCallFailure(Here(__LINE__), "sendto", nError);
        ReportErrorMeaning(nError);
        return false;
    }
    if (nSent != kRequestLength) {
        ReportErrorLine(Here(__LINE__), "ERROR in sendto(): Sent %d instead of %d bytes.\r\n",
                        nSent, kRequestLength);
        return false;
    }
    return true;
}

bool CDeviceInfo::WaitForReplies(ws::SOCKET s, SearchContext& context) {
    ReportReleaseDrawing();
    const WaitTiming& timing = context.timing;
    const DWORD dwWaitStart = GetTickCount();
    DWORD dwQuietStart = dwWaitStart;
    int nOverruns = 0;
    DatagramCount datagrams(dwWaitStart, timing.dwQuietPeriodMs);
    for (;;) {
        if (StopAsked()) {
            return true;
        }
        if (GetTickCount() - dwQuietStart >= timing.dwQuietMs && ++nOverruns >= kOverrunsToEnd) {
            return true;
        }
        if (GetTickCount() - dwWaitStart >= timing.dwLongestMs) {
            ReportWaitCutShort(datagrams.InLastPeriod(GetTickCount()), timing);
            return true;
        }
        switch (AwaitDatagram(s, timing.dwSelectMs, context)) {
            case Datagram::Failed:
                return false;
            case Datagram::None:
                break;
            case Datagram::Received:
                // Every datagram restarts the quiet period, reply or not.
                dwQuietStart = GetTickCount();
                nOverruns = 0;
                datagrams.Note(dwQuietStart);
                break;
        }
    }
}

CDeviceInfo::Datagram CDeviceInfo::AwaitDatagram(ws::SOCKET s, DWORD dwSelectMs,
                                                 SearchContext& context) {
    // The search holds the caller's thread (the window's): its sink keeps it answering.
    if (g_pSearchSink != nullptr) {
        g_pSearchSink->Waiting();
    }
    // select changes nothing here that must survive, but the set and the timeout are
    // made anew on every pass all the same.
    ws::WS_FD_SET readSet;
    ws::FdZero(&readSet);
    ws::FdSet(s, &readSet);
    const ws::WS_TIMEVAL timeout = {0, static_cast<long>(dwSelectMs) * 1000};
    const int nReady = ws::select(0, &readSet, nullptr, nullptr, &timeout);
    if (nReady == 0) {
        return Datagram::None;
    }
    if (nReady == ws::SOCKET_ERROR) {
        const int nError = ws::WSAGetLastError();
        ReportErrorLine(Here(__LINE__), "ERROR: select(UDP) returned %d.\r\n", nError);
        ReportErrorMeaning(nError);
        return Datagram::Failed;
    }
    if (!ws::FdIsSet(s, &readSet)) {
        return Datagram::None;
    }

    char szBuffer[kBufferSize];
    std::memset(szBuffer, 0, sizeof szBuffer);
    SOCKADDR_IN sender{};
    int nSenderLength = sizeof sender;
    int nReceived = ws::recvfrom(s, szBuffer, kMaxReplyLength, 0, &sender, &nSenderLength);
    if (nReceived < 0) {
        const int nError = ws::WSAGetLastError();
        if (nError == ws::WSAEINTR || nError == ws::WSAEINVAL || nError == ws::WSAECONNRESET) {
            return Datagram::None;  // the quiet period goes on
        }
        // One datagram too long to be a reply is one bad datagram, not a broken socket:
        // skipped and counted, and every device that answers after it is still heard.
        if (nError == ws::WSAEMSGSIZE) {
            context.oversized.Note(sender);
            return Datagram::Received;
        }
        ReportCallFailure(Here(__LINE__), "recvfrom", nError);
        ReportErrorMeaning(nError);
        return Datagram::Failed;
    }
    nReceived = nReceived < kMaxReplyLength ? nReceived : kMaxReplyLength;
    szBuffer[nReceived] = '\0';

    DeviceEntry entry;
    const ReplyParse parse =
        TestAndParseReply(szBuffer, context.szPrefix, m_szProductName, sender, entry);
    if (parse == ReplyParse::NotAReply) {
        return Datagram::Received;
    }
    if (parse == ReplyParse::NoAddressText) {
        ReportErrorLine(Here(__LINE__), "ERROR in inet_ntoa.\r\n");
        return Datagram::Failed;
    }

    // The repeat test: the same record as a device heard before, listed or not.
    size_t nStored = 0;
    if (m_inventory.Add(entry, &nStored) != DeviceInventory::Added::Stored) {
        return Datagram::Received;
    }
    const bool bEveryDevice = m_pOptions != nullptr && m_pOptions->bEveryDevice;
    if (m_nDevices == kMaxDevices && !bEveryDevice) {
        return Datagram::Received;  // counted as not listed after the wait
    }
    // Where it was heard, for the devices that are listed.
    const bool bAskedByTarget = m_pOptions != nullptr && !m_pOptions->targets.Empty();
    const DeviceArrival arrival = ArrivalOfLastDatagram(s, bAskedByTarget);
    m_inventory.SetArrival(nStored, arrival);
    if (m_nDevices < kMaxDevices) {
        StoreInSortOrder(*this, entry, arrival);
    }
    ReportSeparator();
    ReportFoundDevice(entry);
    ReportWhereHeard(entry, arrival);
    ReportFlush();
    if (g_pSearchSink != nullptr) {
        g_pSearchSink->DeviceAccepted(entry, arrival);
    }
    return Datagram::Received;
}

bool CDeviceInfo::StopAsked() const {
    return m_pOptions != nullptr && m_pOptions->pfnStop != nullptr && m_pOptions->pfnStop();
}

const ws::NamedInterface* CDeviceInfo::ChosenInterface() const {
    return m_pOptions != nullptr && !m_pOptions->interfaceName.empty() ? &m_pOptions->interface : nullptr;
}
