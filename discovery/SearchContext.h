// What one search carries from its sends to its wait: the reply prefix, the devices that
// found the table full, the wait's timing and the sends that found no route.
#pragma once

#include "discovery/DeviceReply.h"
#include "discovery/SearchOptions.h"
#include "discovery/UnlistedDevices.h"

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

struct SearchContext {
    char szPrefix[kReplyPrefixSize];
    UnlistedDevices unlisted;
    WaitTiming timing;
    unsigned long nTargetSends = 0;  // target requests tried, over every round
    unsigned long nUnroutable = 0;   // of them, refused for want of a route
};
