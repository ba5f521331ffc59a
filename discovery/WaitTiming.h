// How long a search waits for replies: the plain search's rule (a 100 ms select, a
// 3000 ms quiet time, ended at the 10th overrun), the same rule scaled to the quiet
// period the options ask, and the bound that ends a wait however many datagrams come.
#pragma once

#include "discovery/SearchOptions.h"

inline constexpr int kOverrunsToEnd = 10;

// The wait's timing: a select of dwSelectMs, a quiet time of dwQuietMs, ended at the
// 10th overrun, so the quiet period is dwQuietMs and nine more selects; and the longest
// wait after the last request however many datagrams keep coming.
struct WaitTiming {
    DWORD dwSelectMs;
    DWORD dwQuietMs;
    DWORD dwQuietPeriodMs;
    DWORD dwLongestMs;
};

// The plain search's timing, or the one for the quiet period the options ask.
WaitTiming WaitTimingFor(const SearchOptions* pOptions);

// Datagrams counted in periods as long as the quiet period, from the start of the wait:
// how many came in the last whole period tells how busy the network was when a wait was
// cut short.
class DatagramCount {
public:
    DatagramCount(DWORD dwStart, DWORD dwPeriodMs)
        : m_dwPeriodStart(dwStart), m_dwPeriodMs(dwPeriodMs) {}

    void Note(DWORD dwNow);
    // The count of the last whole period before dwNow, or of the first one while it runs.
    unsigned long InLastPeriod(DWORD dwNow);

private:
    void Advance(DWORD dwNow);

    DWORD m_dwPeriodStart;
    DWORD m_dwPeriodMs;
    unsigned long m_nThisPeriod = 0;
    unsigned long m_nLastPeriod = 0;
    bool m_bPeriodEnded = false;
};
