/*
 * Words the search's diagnostics and hands each to the functions of ReportMessage, which write the
 * report line and tell the sink. Nothing is kept between calls: the counts, codes and timing come
 * from the caller, and the interface names from the socket. Where a message has a German and an
 * English format, both take their arguments in the same order, so a placeholder changed in one
 * must be changed in the other.
 */
#include "discovery/SearchMessages.h"

#include "discovery/ReportMessage.h"
#include "platform/os/Readme.h"
#include "report/Report.h"

// The line is in English whatever the report's language. The three named codes print without their
// number; any other prints as it came, so 10050 from sendto gives "sendto(UDP) returned 10050."
void ReportCallFailure(const ErrorPlace& place, const char* pszCall, int nError) {
    switch (nError) {
        case ws::WSAECONNABORTED:
            ReportErrorLine(place, "ERROR: %s(UDP) returned ABORTED.\r\n", pszCall);
            break;
        case ws::WSAECONNRESET:
            ReportErrorLine(place, "ERROR: %s(UDP) returned RESET.\r\n", pszCall);
            break;
        case ws::WSAESHUTDOWN:
            ReportErrorLine(place, "ERROR: %s(UDP) returned SHUTDOWN.\r\n", pszCall);
            break;
        default:
            ReportErrorLine(place, "ERROR: %s(UDP) returned %d.\r\n", pszCall, nError);
            break;
    }
}

void ReportWaitCutShort(unsigned long nDatagrams, const WaitTiming& timing) {
    ReportWarningLine(
        ReportInGerman()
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

// With the counts kept in SearchContext, nTried is the number of requests over every round, not of
// hosts: 254 targets asked in 2 rounds make 508, and one host without a route can count twice in
// nUnroutable.
void ReportUnroutable(unsigned long nUnroutable, unsigned long nTried) {
    if (nUnroutable == 0) {
        return;
    }
    ReportWarningLine(
        ReportInGerman()
            ? "WARNING: %lu von %lu Anfragen konnten nicht gesendet werden: kein Weg zum "
              "Netz oder zum Host (10051/10065).\r\n"
            : "WARNING: %lu of %lu requests could not be sent: no route to the network or "
              "the host (10051/10065).\r\n",
        nUnroutable, nTried);
}

void ReportBroadcastInterfaces(ws::SOCKET s) {
    constexpr int kMostNamed = 32;
    ws::InterfaceName names[kMostNamed];
    const int nNames = ws::BroadcastInterfaces(s, names, kMostNamed);
    // Both bounds are tested, so a count above 32 never reads past the array, and the interfaces
    // beyond it go unnamed. A count of zero or less writes nothing.
    for (int i = 0; i < nNames && i < kMostNamed; ++i) {
        // One note per interface. The German literal is split after \xFC because the b and e of
        // "ber" are hex digits that the escape would take in.
        ReportNoteLine(ReportInGerman() ? "IPv4 broadcast \xFC"
                                          "ber Schnittstelle '%s'.\r\n"
                                        : "IPv4 broadcast out of interface '%s'.\r\n",
                       names[i].szName);
    }
}

// nCapacity is only printed, so it has to be the size of the list the caller really used.
void ReportInterfaceListFull(int nCapacity) {
    ReportWarningLine(
        ReportInGerman()
            ? "WARNING: Der Computer hat mehr IPv4-Adressen, als die Liste der "
              "Schnittstellen fasst (%d): die Anfrage ging nur an 255.255.255.255, nicht "
              "an die Broadcast-Adresse jedes Netzes.\r\n"
            : "WARNING: The computer has more IPv4 addresses than the interface list "
              "holds (%d): the request went to 255.255.255.255 only, not to the "
              "broadcast address of each network.\r\n",
        nCapacity);
}

void ReportReversePathDrops(unsigned long long nDropped) {
    if (nDropped == 0) {
        return;
    }
    // Only the wording depends on this: the count is printed in the singular text too, so both
    // texts take the same two arguments.
    const bool bOne = nDropped == 1;
    // The languages need separate calls here because the place of the README is itself asked for
    // by language and fills the last %s.
    if (ReportInGerman()) {
        ReportWarningLine(
            bOne ? "WARNING: Das System hat w\xE4hrend der Suche %llu Datagramm verworfen, "
                   "dessen Absender es nicht \xFC"
                   "ber die Schnittstelle erreicht, \xFC"
                   "ber die es kam (Reverse-Path-Filter): so geht die Antwort eines Ger\xE4ts "
                   "verloren, das f\xFCr ein anderes Netz eingestellt ist. Siehe \"When nothing "
                   "is found\" im README (%s).\r\n"
                 : "WARNING: Das System hat w\xE4hrend der Suche %llu Datagramme verworfen, "
                   "deren Absender es nicht \xFC"
                   "ber die Schnittstelle erreicht, \xFC"
                   "ber die sie kamen (Reverse-Path-Filter): so geht die Antwort eines "
                   "Ger\xE4ts verloren, das f\xFCr ein anderes Netz eingestellt ist. Siehe "
                   "\"When nothing is found\" im README (%s).\r\n",
            nDropped, platform::ReadmePlace(true));
    } else {
        ReportWarningLine(
            bOne ? "WARNING: The system dropped %llu datagram during the search whose sender "
                   "it does not reach through the interface it came by (reverse-path "
                   "filter): this is how the reply of a device set up for another network "
                   "is lost. See \"When nothing is found\" in the README (%s).\r\n"
                 : "WARNING: The system dropped %llu datagrams during the search whose "
                   "senders it does not reach through the interface they came by "
                   "(reverse-path filter): this is how the reply of a device set up for "
                   "another network is lost. See \"When nothing is found\" in the README (%s).\r\n",
            nDropped, platform::ReadmePlace(false));
    }
}
