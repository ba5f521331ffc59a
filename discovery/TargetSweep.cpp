// The target sweep: instead of broadcasting, the search asks every address the options
// name, at a steady pace, and takes in the replies between the sends.
#include <cstdint>

#include "discovery/DeviceInfo.h"
#include "discovery/DiscoveryProtocol.h"
#include "discovery/ReportMessage.h"
#include "discovery/SearchContext.h"
#include "platform/os/TickCount.h"
#include "report/Report.h"

// Sends one request to each distinct address, in ascending order. Host names must have been
// resolved before, as an unresolved one has no range and would be announced with 0 addresses.
// Later rounds skip the announcement and the broadcast right, which the socket keeps from the
// first.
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
    }
    ReportSeparator();

    const DWORD dwStart = GetTickCount();
    const uint32_t nTotal = targets.Count();
    // Assigned rather than added, so repeated rounds do not multiply the number of addresses
    // asked.
    m_asked.nAddresses = nTotal;
    uint32_t nSent = 0;
    DWORD dwLastProgress = dwStart;
    for (const TargetList::Range& range : targets.Ranges()) {
        ReportTargetRange(range);
        for (uint64_t nAddress = range.nFirst; nAddress <= range.nLast; ++nAddress) {
            // The steady pace: datagram n leaves n / rate seconds after the first.
            const DWORD dwDue =
                dwStart + static_cast<DWORD>(uint64_t{nSent} * 1000 / m_pOptions->nRate);
            // The due time is computed from the start, so rounding does not add up: at 300 a
            // second, datagram 3 is due after 10 ms, not after three waits of 3 ms. A late
            // datagram leaves at once. The signed difference stays right when the tick count
            // wraps.
            if (static_cast<int32_t>(dwDue - GetTickCount()) > 0 &&
                !ReceiveUntil(s, dwDue, context)) {
                return false;
            }
            // Progress starts after the first second and then comes at least 100 ms apart, so a
            // short sweep reports none.
            if (g_pSearchSink != nullptr && GetTickCount() - dwStart >= 1000 &&
                GetTickCount() - dwLastProgress >= 100) {
                dwLastProgress = GetTickCount();
                g_pSearchSink->SweepProgress(nSent, nTotal, m_nDevices);
            }
            if (!SendToTarget(s, static_cast<uint32_t>(nAddress), context)) {
                return false;
            }
            ++nSent;
        }
    }
    // dwLastProgress moves away from dwStart only when progress was told, so the closing full
    // count goes just to a sink that has seen the sweep running.
    if (g_pSearchSink != nullptr && dwLastProgress != dwStart) {
        g_pSearchSink->SweepProgress(nTotal, nTotal, m_nDevices);
    }
    return true;
}

void CDeviceInfo::ReportTargetRange(const TargetList::Range& range) const {
    if (m_nVerbosity < 1) {
        return;
    }
    char szFirst[16] = {};
    char szLast[16] = {};
    // inet_ntop reads the bytes in network order, while ranges are kept in host order. The buffers
    // of 16 hold the longest text, 15 characters and the terminating zero.
    const DWORD dwFirst = ws::htonl(range.nFirst);
    const DWORD dwLast = ws::htonl(range.nLast);
    ws::inet_ntop(ws::WS_AF_INET, &dwFirst, szFirst, sizeof szFirst);
    ws::inet_ntop(ws::WS_AF_INET, &dwLast, szLast, sizeof szLast);
    const auto nCount = static_cast<unsigned long>(range.nLast - range.nFirst + 1);
    const bool bGerman = ReportInGerman();
    if (nCount == 1) {
        ReportNoteLine(bGerman ? "IPv4 unicast auf '%s' (1 Adresse).\r\n"
                               : "IPv4 unicast onto '%s' (1 address).\r\n",
                       szFirst);
    } else if (bGerman) {
        ReportNoteLine("IPv4 unicast auf '%s' bis '%s' (%lu Adressen).\r\n", szFirst, szLast,
                       nCount);
    } else {
        ReportNoteLine("IPv4 unicast onto '%s' to '%s' (%lu addresses).\r\n", szFirst, szLast,
                       nCount);
    }
}

// Returns false only when the sweep must end. nTargetSends counts attempts, including those that
// nUnroutable counts too.
bool CDeviceInfo::SendToTarget(ws::SOCKET s, uint32_t nAddress, SearchContext& context) {
    const SOCKADDR_IN destination = DeviceAddress(nAddress);
    ++context.nTargetSends;
    const int nSent = ws::sendto(s, kRequest, kRequestLength, 0, &destination, sizeof destination);
    // One address out of reach does not end a sweep; the socket failing does.
    if (nSent < 0) {
        // The error code is read right after the send, before another socket call can replace it.
        const int nError = ws::WSAGetLastError();
        if (nError == ws::WSAENETUNREACH || nError == ws::WSAEHOSTUNREACH) {
            ++context.nUnroutable;
            return true;
        }
    }
    return CheckSend(nSent);
}
