// The device search: broadcasts "*IDN?" to UDP port 9959, collects the replies until the
// network has been quiet for about four seconds, and fills the device table.
#include "discovery/DeviceInfo.h"

#include <algorithm>
#include <cstring>

#include "common/AppGlobals.h"
#include "discovery/DeviceReply.h"
#include "discovery/SearchContext.h"
#include "platform/TickCount.h"
#include "report/Report.h"
#include "report/ReportWindow.h"

constinit CDeviceInfo theDeviceInfo;

namespace {

constexpr WORD kDevicePort = 9959;
constexpr char kRequest[] = "*IDN?";
constexpr int kRequestLength = 5;
// The datagram buffer holds a reply of at most 1471 bytes and a terminating zero.
constexpr int kBufferSize = 1472;
constexpr int kMaxReplyLength = kBufferSize - 1;
constexpr int kInterfaceListCapacity = 64;

// The plain search's wait: a 100 ms select, a 3000 ms quiet time, ended at the 10th
// overrun. Every datagram starts the quiet time again, so a sender that never stops would
// hold the search, and the window's thread with it, for ever: the wait ends at the latest
// 30 s after the last request (or 10 s after a longer quiet period that the options ask).
constexpr DWORD kSelectTimeoutMs = 100;
constexpr DWORD kQuietTimeMs = 3000;
constexpr int kOverrunsToEnd = 10;
constexpr DWORD kLongestWaitMs = 30000;
constexpr DWORD kLongestWaitBeyondQuietMs = 10000;
constexpr DWORD kRoundIntervalMs = 1000;

constexpr char kFunctionText[] = "CDeviceInfo::SearchDevices";

void AllowBroadcast(ws::SOCKET s) {
    const int nBroadcast = 1;
    ws::setsockopt(s, ws::WS_SOL_SOCKET, ws::WS_SO_BROADCAST,
                   reinterpret_cast<const char*>(&nBroadcast), sizeof nBroadcast);
}

bool HasAddress(const ws::NamedInterface& named, const IN_ADDR& address) {
    for (int i = 0; i < named.nAddresses; ++i) {
        if (std::memcmp(named.addresses[i].s_b, address.s_b, 4) == 0) {
            return true;
        }
    }
    return false;
}

// The location line after an error line; only with a registered report window.
void ReportSearchErrorLocation(int nLine) {
    if (g_AppGlobals.pReportWindow != nullptr) {
        ReportErrorLocation(kFunctionText, __FILE__, nLine);
    }
}

// A send's result: false, with the error line, unless the whole request went.
bool CheckSend(int nSent) {
    if (nSent >= 0) {
        if (nSent == kRequestLength) {
            return true;
        }
        ReportF("ERROR in sendto(): Sent %d instead of %d bytes.\r\n", nSent, kRequestLength);
        ReportSearchErrorLocation(__LINE__);
        return false;
    }
    switch (ws::WSAGetLastError()) {
        case ws::WSAECONNABORTED:
            ReportF("ERROR: sendto(UDP) returned ABORTED.\r\n");
            break;
        case ws::WSAECONNRESET:
            ReportF("ERROR: sendto(UDP) returned RESET.\r\n");
            break;
        case ws::WSAESHUTDOWN:
            ReportF("ERROR: sendto(UDP) returned SHUTDOWN.\r\n");
            break;
        default:
            ReportF("ERROR: sendto(UDP) returned %d.\r\n", ws::WSAGetLastError());
            break;
    }
    ReportSearchErrorLocation(__LINE__);
    return false;
}

// Datagrams counted in periods as long as the quiet period, from the start of the wait:
// how many came in the last whole period tells how busy the network was when a wait was
// cut short.
class DatagramCount {
public:
    DatagramCount(DWORD dwStart, DWORD dwPeriodMs)
        : m_dwPeriodStart(dwStart), m_dwPeriodMs(dwPeriodMs) {}

    void Note(DWORD dwNow) {
        Advance(dwNow);
        ++m_nThisPeriod;
    }

    // The count of the last whole period before dwNow, or of the first one while it runs.
    unsigned long InLastPeriod(DWORD dwNow) {
        Advance(dwNow);
        return m_bPeriodEnded ? m_nLastPeriod : m_nThisPeriod;
    }

private:
    void Advance(DWORD dwNow) {
        while (dwNow - m_dwPeriodStart >= m_dwPeriodMs) {
            m_nLastPeriod = m_nThisPeriod;
            m_nThisPeriod = 0;
            m_dwPeriodStart += m_dwPeriodMs;
            m_bPeriodEnded = true;
        }
    }

    DWORD m_dwPeriodStart;
    DWORD m_dwPeriodMs;
    unsigned long m_nThisPeriod = 0;
    unsigned long m_nLastPeriod = 0;
    bool m_bPeriodEnded = false;
};

void ReportWaitCutShort(unsigned long nDatagrams, const WaitTiming& timing) {
    ReportF(ReportInGerman()
                ? "WARNING: Die Suche endete %lu s nach der Anfrage, obwohl weiter Datagramme "
                  "kamen (%lu in den letzten %lu,%lu s): die bis dahin gefundenen Ger\xE4te "
                  "sind aufgef\xFChrt.\r\n"
                : "WARNING: The search ended %lu s after the request although datagrams kept "
                  "arriving (%lu in the last %lu.%lu s): the devices found until then are "
                  "listed.\r\n",
            static_cast<unsigned long>(timing.dwLongestMs / 1000), nDatagrams,
            static_cast<unsigned long>(timing.dwQuietPeriodMs / 1000),
            static_cast<unsigned long>(timing.dwQuietPeriodMs % 1000 / 100));
}

// Sends that a target sweep could not make for want of a route: counted, not fatal.
void ReportUnroutable(unsigned long nUnroutable, unsigned long nTried) {
    if (nUnroutable == 0) {
        return;
    }
    ReportF(ReportInGerman()
                ? "WARNING: %lu von %lu Anfragen konnten nicht gesendet werden: kein Weg zum "
                  "Netz oder zum Host (10051/10065).\r\n"
                : "WARNING: %lu of %lu requests could not be sent: no route to the network or "
                  "the host (10051/10065).\r\n",
            nUnroutable, nTried);
}

}  // namespace

WaitTiming WaitTimingFor(const SearchOptions* pOptions) {
    if (pOptions == nullptr) {
        return {kSelectTimeoutMs, kQuietTimeMs,
                kQuietTimeMs + (kOverrunsToEnd - 1) * kSelectTimeoutMs, kLongestWaitMs};
    }
    // The same rule scaled down: a select of a tenth of the quiet period (at most 100 ms),
    // so the quiet period ends within a select of the time asked.
    const DWORD dwWait = pOptions->nWaitMs;
    const DWORD dwSelect = std::clamp<DWORD>(dwWait / kOverrunsToEnd, 1, kSelectTimeoutMs);
    return {dwSelect, dwWait - (kOverrunsToEnd - 1) * dwSelect, dwWait,
            std::max(kLongestWaitMs, dwWait + kLongestWaitBeyondQuietMs)};
}

void CDeviceInfo::SearchDevices() {
    SearchContext context{};
    FormatReplyPrefix(m_szProductName, context.szPrefix);
    context.timing = WaitTimingFor(m_pOptions);

    std::memset(m_Devices, 0, sizeof m_Devices);
    m_nDevices = 0;
    m_nUnlistedDevices = 0;
    m_bUnlistedAtLeast = false;
    m_asked = {};

    ReportSearchStart();
    ReportSeparator();

    const ws::SOCKET s = ws::socket(ws::WS_AF_INET, ws::WS_SOCK_DGRAM, ws::WS_IPPROTO_UDP);
    if (s == ws::INVALID_SOCKET) {
        ReportF("ERROR: Could not create IPv4 socket\r\n");
        ReportSearchErrorLocation(__LINE__);
    } else {
        if (SendRounds(s, context) && WaitForReplies(s, context)) {
            ReportSeparator();
            ReportF(ReportInGerman() ? "... fertig.\r\n" : "... done.\r\n");
        }
        context.unlisted.NoteDrops(ws::DroppedDatagrams(s));
        ws::shutdown(s, ws::SD_BOTH);
        ws::closesocket(s);
        ReportUnroutable(context.nUnroutable, context.nTargetSends);
        context.unlisted.Report();
        m_nUnlistedDevices = context.unlisted.Count();
        m_bUnlistedAtLeast = context.unlisted.AtLeast();
    }

    if (CReportWindow* pReportWindow = g_AppGlobals.pReportWindow) {
        const std::string& report = pReportWindow->m_strReport;
        if (report.size() < 2 || report.compare(report.size() - 2, 2, "\r\n") != 0) {
            pReportWindow->WriteReport("\r\n");
        }
        pReportWindow->FlushReport();
    }
}

bool CDeviceInfo::SendRounds(ws::SOCKET s, SearchContext& context) {
    const int nRounds = m_pOptions != nullptr ? m_pOptions->nRounds : 1;
    DWORD dwRoundStart = GetTickCount();
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        if (nRound > 0) {
            // A round starts a second after the one before, or when a longer one ends.
            if (!ReceiveUntil(s, dwRoundStart + kRoundIntervalMs, context)) {
                return false;
            }
            dwRoundStart = GetTickCount();
        }
        const bool bSent = m_pOptions != nullptr && !m_pOptions->targets.Empty()
                               ? AskTargets(s, nRound == 0, context)
                               : SendRequests(s);
        if (!bSent) {
            return false;
        }
    }
    return true;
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
            ReportF("ERROR: setsockopt(IP_UNICAST_IF) returned %d.\r\n", ws::WSAGetLastError());
            ReportSearchErrorLocation(__LINE__);
            return false;
        }
    }

    SOCKADDR_IN destination{};
    destination.sin_family = ws::WS_AF_INET;
    destination.sin_port = ws::htons(kDevicePort);
    const DWORD dwAllOnes = ws::htonl(0xFFFFFFFF);
    std::memcpy(destination.sin_addr.s_b, &dwAllOnes, 4);

    char szBuffer[kBufferSize] = {};
    std::strncpy(szBuffer, kRequest, kMaxReplyLength);

    ReportSeparator();
    if (!SendRequest(s, szBuffer, destination)) {
        return false;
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
        ReportF(ReportInGerman()
                    ? "WARNING: Der Computer hat mehr IPv4-Adressen, als die Liste der "
                      "Schnittstellen fasst (%d): die Anfrage ging nur an 255.255.255.255, nicht "
                      "an die Broadcast-Adresse jedes Netzes.\r\n"
                    : "WARNING: The computer has more IPv4 addresses than the interface list "
                      "holds (%d): the request went to 255.255.255.255 only, not to the "
                      "broadcast address of each network.\r\n",
                kInterfaceListCapacity);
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
        ReportF(ReportInGerman() ? "IPv4 broadcast auf '%s'.\r\n" : "IPv4 broadcast onto '%s'.\r\n",
                szAddress);
    }
    ++m_asked.nBroadcasts;
    const int nSent =
        ws::sendto(s, pszRequest, kRequestLength, 0, &destination, sizeof destination);
    return CheckSend(nSent);
}

bool CDeviceInfo::AskTargets(ws::SOCKET s, bool bFirstRound, SearchContext& context) {
    const TargetList& targets = m_pOptions->targets;
    if (bFirstRound) {
        ReportSeparator();
        for (const TargetList::Named& named : targets.Arguments()) {
            const bool bOne = named.nAddresses == 1;
            ReportF(ReportInGerman() ? (bOne ? "Frage %lu Adresse von %s ...\r\n"
                                             : "Frage %lu Adressen von %s ...\r\n")
                                     : (bOne ? "Asking %lu address of %s ...\r\n"
                                             : "Asking %lu addresses of %s ...\r\n"),
                    static_cast<unsigned long>(named.nAddresses), named.spec.c_str());
        }
        // A range across a local network holds its broadcast address, which the system
        // refuses without the broadcast right.
        AllowBroadcast(s);
        // An unreachable device would otherwise fail a later receive on Windows.
        const BOOL bReport = FALSE;
        ws::WSAIoctl(s, ws::SIO_UDP_CONNRESET, &bReport, sizeof bReport, nullptr, 0, nullptr,
                     nullptr, nullptr);
    }
    ReportSeparator();

    const DWORD dwStart = GetTickCount();
    const uint32_t nTotal = targets.Count();
    m_asked.nAddresses = nTotal;
    uint32_t nSent = 0;
    DWORD dwLastProgress = dwStart;
    for (const TargetList::Range& range : targets.Ranges()) {
        ReportTargetRange(range);
        for (uint64_t nAddress = range.nFirst; nAddress <= range.nLast; ++nAddress) {
            // The steady pace: datagram n leaves n / rate seconds after the first.
            const DWORD dwDue =
                dwStart + static_cast<DWORD>(uint64_t{nSent} * 1000 / m_pOptions->nRate);
            if (static_cast<int32_t>(dwDue - GetTickCount()) > 0 &&
                !ReceiveUntil(s, dwDue, context)) {
                return false;
            }
            if (m_pOptions->pfnProgress != nullptr && GetTickCount() - dwStart >= 1000 &&
                GetTickCount() - dwLastProgress >= 100) {
                dwLastProgress = GetTickCount();
                m_pOptions->pfnProgress(nSent, nTotal, m_nDevices);
            }
            if (!SendToTarget(s, static_cast<uint32_t>(nAddress), context)) {
                return false;
            }
            ++nSent;
        }
    }
    if (m_pOptions->pfnProgress != nullptr && dwLastProgress != dwStart) {
        m_pOptions->pfnProgress(nTotal, nTotal, m_nDevices);
    }
    return true;
}

void CDeviceInfo::ReportTargetRange(const TargetList::Range& range) const {
    if (m_nVerbosity < 1) {
        return;
    }
    char szFirst[16] = {};
    char szLast[16] = {};
    const DWORD dwFirst = ws::htonl(range.nFirst);
    const DWORD dwLast = ws::htonl(range.nLast);
    ws::inet_ntop(ws::WS_AF_INET, &dwFirst, szFirst, sizeof szFirst);
    ws::inet_ntop(ws::WS_AF_INET, &dwLast, szLast, sizeof szLast);
    const auto nCount = static_cast<unsigned long>(range.nLast - range.nFirst + 1);
    if (ReportInGerman()) {
        ReportF("IPv4 unicast auf '%s' bis '%s' (%lu Adressen).\r\n", szFirst, szLast, nCount);
    } else {
        ReportF("IPv4 unicast onto '%s' to '%s' (%lu addresses).\r\n", szFirst, szLast, nCount);
    }
}

bool CDeviceInfo::SendToTarget(ws::SOCKET s, uint32_t nAddress, SearchContext& context) {
    SOCKADDR_IN destination{};
    destination.sin_family = ws::WS_AF_INET;
    destination.sin_port = ws::htons(kDevicePort);
    const DWORD dwAddress = ws::htonl(nAddress);
    std::memcpy(destination.sin_addr.s_b, &dwAddress, 4);
    ++context.nTargetSends;
    const int nSent = ws::sendto(s, kRequest, kRequestLength, 0, &destination, sizeof destination);
    // One address out of reach does not end a sweep; the socket failing does.
    if (nSent < 0) {
        const int nError = ws::WSAGetLastError();
        if (nError == ws::WSAENETUNREACH || nError == ws::WSAEHOSTUNREACH) {
            ++context.nUnroutable;
            return true;
        }
    }
    return CheckSend(nSent);
}

bool CDeviceInfo::WaitForReplies(ws::SOCKET s, SearchContext& context) {
    const WaitTiming& timing = context.timing;
    const DWORD dwWaitStart = GetTickCount();
    DWORD dwQuietStart = dwWaitStart;
    int nOverruns = 0;
    DatagramCount datagrams(dwWaitStart, timing.dwQuietPeriodMs);
    for (;;) {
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

bool CDeviceInfo::ReceiveUntil(ws::SOCKET s, DWORD dwUntil, SearchContext& context) {
    for (;;) {
        const auto nLeft = static_cast<int32_t>(dwUntil - GetTickCount());
        if (nLeft <= 0) {
            return true;
        }
        const DWORD dwSelectMs = static_cast<DWORD>(nLeft) < context.timing.dwSelectMs
                                     ? static_cast<DWORD>(nLeft)
                                     : context.timing.dwSelectMs;
        if (AwaitDatagram(s, dwSelectMs, context) == Datagram::Failed) {
            return false;
        }
    }
}

CDeviceInfo::Datagram CDeviceInfo::AwaitDatagram(ws::SOCKET s, DWORD dwSelectMs,
                                                 SearchContext& context) {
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
        ReportF("ERROR: select(UDP) returned %d.\r\n", ws::WSAGetLastError());
        ReportSearchErrorLocation(__LINE__);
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
        switch (nError) {
            case ws::WSAEINTR:
            case ws::WSAEINVAL:
            case ws::WSAECONNRESET:
                return Datagram::None;  // the quiet period goes on
            case ws::WSAECONNABORTED:
                ReportF("ERROR: recvfrom(UDP) returned ABORTED.\r\n");
                break;
            case ws::WSAESHUTDOWN:
                ReportF("ERROR: recvfrom(UDP) returned SHUTDOWN.\r\n");
                break;
            default:
                ReportF("ERROR: recvfrom(UDP) returned %d.\r\n", nError);
                break;
        }
        ReportSearchErrorLocation(__LINE__);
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
        ReportF("ERROR in inet_ntoa.\r\n");
        ReportSearchErrorLocation(__LINE__);
        return Datagram::Failed;
    }

    if (!IsRepeat(*this, entry)) {
        if (m_nDevices < kMaxDevices) {
            const int nIndex = StoreInSortOrder(*this, entry);
            ReportSeparator();
            ReportFoundDevice(m_Devices[nIndex]);
            ReportFlush();
        } else {
            context.unlisted.Note(entry);
        }
    }
    return Datagram::Received;
}

const ws::NamedInterface* CDeviceInfo::ChosenInterface() const {
    return m_pOptions != nullptr && !m_pOptions->interfaceName.empty() ? &m_pOptions->interface : nullptr;
}
