/*
 * Turns the end of a search or a watch into an exit status; trouble is tested first and outranks
 * whatever was found.
 */
#include "ExitStatus.h"

int SearchExitStatus(const SearchOutcome& outcome) {
    if (!outcome.bOutputReached || outcome.nErrors > 0) {
        return kExitTrouble;
    }
    if (outcome.pBaseline != nullptr) {
        return outcome.pBaseline->Differs() ? kExitNoneFound : kExitFound;
    }
    return outcome.nDevices > 0 ? kExitFound : kExitNoneFound;
}

int WatchExitStatus(bool bOutputReached) {
    return bOutputReached ? kExitFound : kExitTrouble;
}
