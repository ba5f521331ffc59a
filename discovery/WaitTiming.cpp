#include "discovery/WaitTiming.h"

#include <algorithm>

namespace {

constexpr DWORD kSelectTimeoutMs = 100;
constexpr DWORD kQuietTimeMs = 3000;
// Every datagram starts the quiet time again, so a sender that never stops would hold
// the search, and the window's thread with it, for ever: the wait ends at the latest
// 30 s after the last request (or 10 s after a longer quiet period that the options ask).
constexpr DWORD kLongestWaitMs = 30000;
constexpr DWORD kLongestWaitBeyondQuietMs = 10000;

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

void DatagramCount::Note(DWORD dwNow) {
    Advance(dwNow);
    ++m_nThisPeriod;
}

unsigned long DatagramCount::InLastPeriod(DWORD dwNow) {
    Advance(dwNow);
    return m_bPeriodEnded ? m_nLastPeriod : m_nThisPeriod;
}

void DatagramCount::Advance(DWORD dwNow) {
    while (dwNow - m_dwPeriodStart >= m_dwPeriodMs) {
        m_nLastPeriod = m_nThisPeriod;
        m_nThisPeriod = 0;
        m_dwPeriodStart += m_dwPeriodMs;
        m_bPeriodEnded = true;
    }
}
