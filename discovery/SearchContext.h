// What one search carries from its sends to its wait: the reply prefix, the devices that
// found the table full, the datagrams too long to be a reply, the wait's timing and the
// sends that found no route.
#pragma once

#include "discovery/DeviceReply.h"
#include "discovery/OversizedDatagrams.h"
#include "discovery/UnlistedDevices.h"
#include "discovery/WaitTiming.h"

struct SearchContext {
    char szPrefix[kReplyPrefixSize];
    UnlistedDevices unlisted;
    OversizedDatagrams oversized;
    WaitTiming timing;
    unsigned long nTargetSends = 0;  // target requests tried, over every round
    unsigned long nUnroutable = 0;   // of them, refused for want of a route
    DWORD nDropsAsked = 0;           // the system's drops that a request again answered
};
