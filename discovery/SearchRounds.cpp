// The send phase as the options repeat it: the whole request once a round, a second
// apart, with the replies taken in between the rounds and between the sweep's sends.
#include <cstdint>

#include "discovery/DeviceInfo.h"
#include "discovery/SearchContext.h"
#include "platform/os/TickCount.h"
#include "report/Report.h"

namespace {

constexpr DWORD kRoundIntervalMs = 1000;
constexpr int kMostAgain = 3;

}  // namespace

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

bool CDeviceInfo::AskAgainWhileLost(ws::SOCKET s, SearchContext& context) {
    if (m_pOptions == nullptr || !m_pOptions->bEveryDevice) {
        return true;
    }
    for (int nAgain = 1; nAgain <= kMostAgain; ++nAgain) {
        const DWORD nDropped = ws::DroppedDatagrams(s);
        if (nDropped == context.nDropsAsked) {
            return true;  // this round lost nothing
        }
        ReportWrappedF(
            ReportInGerman() ? "%lu Datagramme gingen verloren, weil sie schneller kamen, als sie "
                               "gelesen werden konnten: die Suche fragt noch einmal (%d von "
                               "h\xF6"
                               "chstens %d).\r\n"
                             : "%lu datagrams were lost because they came faster than they could "
                               "be read: the search asks again (%d of at most %d).\r\n",
            static_cast<unsigned long>(nDropped - context.nDropsAsked), nAgain, kMostAgain);
        context.nDropsAsked = nDropped;
        const bool bSent =
            !m_pOptions->targets.Empty() ? AskTargets(s, false, context) : SendRequests(s);
        if (!bSent || !WaitForReplies(s, context)) {
            return false;
        }
    }
    return true;
}

bool CDeviceInfo::ReceiveUntil(ws::SOCKET s, DWORD dwUntil, SearchContext& context) {
    ReportReleaseDrawing();  // the report is drawn whenever the search waits
    for (;;) {
        const auto nLeft = static_cast<int32_t>(dwUntil - GetTickCount());
        if (nLeft <= 0 || StopAsked()) {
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
