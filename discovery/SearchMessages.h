// The search's lines beyond the device blocks, in English and German: the text of a
// failed socket call, and the warnings about what a search could not do. Each writes
// its line only; the caller adds the location line where the failure was detected.
#pragma once

#include "discovery/ReportMessage.h"
#include "discovery/WaitTiming.h"

// "ERROR: <call>(UDP) returned ..." for a failed sendto or recvfrom: ABORTED, RESET and
// SHUTDOWN by name, any other code as its number.
// The location line names the place.
void ReportCallFailure(const ErrorPlace& place, const char* pszCall, int nError);

// The wait was ended by its bound while datagrams kept arriving.
void ReportWaitCutShort(unsigned long nDatagrams, const WaitTiming& timing);
// Target sends that found no route: counted, not fatal. Nothing when there were none.
void ReportUnroutable(unsigned long nUnroutable, unsigned long nTried);
// Verbose: the interfaces the limited broadcast just sent on the socket left by.
void ReportBroadcastInterfaces(ws::SOCKET s);

// The system's reverse-path filter dropped datagrams during the search. Nothing when it
// dropped none.
void ReportReversePathDrops(unsigned long long nDropped);
// The interface list did not fit its buffer, so no network got its directed broadcast.
void ReportInterfaceListFull(int nCapacity);
