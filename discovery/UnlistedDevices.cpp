/*
 * Writes at most one warning at the end of a search, in German or English, about devices the list
 * does not show. A known number of unlisted devices takes precedence, and lost datagrams then only
 * turn that number into a lower bound. With none unlisted, lost datagrams get a warning of their
 * own, and without those nothing is written. Drops and uncounted devices must therefore be noted
 * before the report is made.
 */
#include "discovery/UnlistedDevices.h"

#include "discovery/ReportMessage.h"
#include "report/Report.h"

void UnlistedDevices::Report(size_t nUnlisted, size_t nCapacity) const {
    const bool bGerman = ReportInGerman();
    if (nUnlisted == 0) {
        if (m_nDropped > 0) {
            // Devices may be missing from the list without the table being full.
            ReportWarningLine(bGerman
                                  ? "WARNING: %lu Datagramme gingen verloren, weil sie schneller "
                                    "kamen, als sie gelesen werden konnten: es k\xF6nnen Ger\xE4te "
                                    "fehlen; bitte nochmal suchen.\r\n"
                                  : "WARNING: %lu datagrams were lost because they came faster "
                                    "than they could be read: devices may be missing; search "
                                    "again.\r\n",
                              static_cast<unsigned long>(m_nDropped));
        }
        return;
    }
    // With 3 devices unlisted and some datagrams lost, the English line begins "WARNING: at least
    // 3 more devices answered".
    const char* pszAtLeast = AtLeast() ? (bGerman ? "mindestens " : "at least ") : "";
    // The window's list of 40 says where the rest are listed; morva-find lists them all.
    const char* pszElsewhere = nCapacity != kMaxDevices ? ""
                               : bGerman                ? "; morva-find f\xFChrt alle auf"
                                                        : "; morva-find lists them all";
    // One device reads differently from several, in both languages.
    const bool bOne = nUnlisted == 1;
    if (bGerman) {
        // The literals break after \xF6 because a hex escape takes in every hex digit that
        // follows, and the c of "chstens" is one. Both wordings must keep the same four
        // placeholders in the same order, as they share one argument list.
        ReportWarningLine(
            bOne ? "WARNING: %s%lu weiteres Ger\xE4t hat geantwortet, ist aber nicht "
                   "aufgef\xFChrt: die Liste fasst h\xF6"
                   "chstens %lu Ger\xE4te%s.\r\n"
                 : "WARNING: %s%lu weitere Ger\xE4te haben geantwortet, sind aber nicht "
                   "aufgef\xFChrt: die Liste fasst h\xF6"
                   "chstens %lu Ger\xE4te%s.\r\n",
            pszAtLeast, static_cast<unsigned long>(nUnlisted),
            static_cast<unsigned long>(nCapacity), pszElsewhere);
    } else {
        ReportWarningLine(
            bOne ? "WARNING: %s%lu more device answered but is not listed: the list holds "
                   "at most %lu devices%s.\r\n"
                 : "WARNING: %s%lu more devices answered but are not listed: the list "
                   "holds at most %lu devices%s.\r\n",
            pszAtLeast, static_cast<unsigned long>(nUnlisted),
            static_cast<unsigned long>(nCapacity), pszElsewhere);
    }
}
