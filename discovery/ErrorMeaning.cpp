/*
 * Turns a socket error code into one line of advice by walking a constant table from the top.
 * ErrorMeanings hands out a view of that same table, so whoever checks the texts sees exactly what
 * the report prints. The language is asked only once a code has matched, and the line goes out
 * through ReportWrappedF.
 */
#include "discovery/ErrorMeaning.h"

#include "report/Report.h"

namespace {

// Each code stands once, as the lookup stops at its first match. A hex escape takes in every hex
// digit that follows it, so a German literal is closed and reopened where the next letter is one:
// "pr\xFC" joined directly to "fen" would read as \xFCfe. In "w\xE4hrend" the h ends the escape by
// itself.
constexpr ErrorMeaning kMeanings[] = {
    {10013, "WSAEACCES",
     "the system refused it: a firewall rule, or a missing right, blocks UDP broadcasts; "
     "allow UDP to port 9959.",
     "das System hat es abgelehnt: eine Firewall-Regel oder ein fehlendes Recht sperrt "
     "UDP-Broadcasts; erlauben Sie UDP zu Port 9959."},
    {10038, "WSAENOTSOCK", "the socket was closed during the search; search again.",
     "der Socket wurde w\xE4hrend der Suche geschlossen; suchen Sie noch einmal."},
    {10049, "WSAEADDRNOTAVAIL",
     "an interface's address went away during the search (a connection was lost); search "
     "again.",
     "eine Adresse einer Schnittstelle verschwand w\xE4hrend der Suche (eine Verbindung ging "
     "verloren); suchen Sie noch einmal."},
    {10050, "WSAENETDOWN",
     "the network is down: check that the cable is in and the adapter is up, then search "
     "again.",
     "das Netzwerk ist ausgefallen: pr\xFC"
     "fen Sie, ob das Kabel steckt und der Adapter eingeschaltet ist, und suchen Sie noch "
     "einmal."},
    {10051, "WSAENETUNREACH",
     "no route to that network: is the cable in, is the adapter up, and does it have an "
     "address?",
     "kein Weg zu diesem Netz: steckt das Kabel, ist der Adapter eingeschaltet, und hat er "
     "eine Adresse?"},
    {10053, "WSAECONNABORTED", "the system aborted the socket's work; search again.",
     "das System hat die Arbeit des Sockets abgebrochen; suchen Sie noch einmal."},
    {10055, "WSAENOBUFS",
     "the system ran out of buffer memory; close other programs and search again.",
     "dem System ging der Pufferspeicher aus; schlie\xDF"
     "en Sie andere Programme und suchen Sie noch einmal."},
    {10058, "WSAESHUTDOWN", "the socket was shut down during the search; search again.",
     "der Socket wurde w\xE4hrend der Suche beendet; suchen Sie noch einmal."},
    {10060, "WSAETIMEDOUT",
     "the system gave up waiting for the network; check the connection and search again.",
     "das System hat es aufgegeben, auf das Netzwerk zu warten; pr\xFC"
     "fen Sie die Verbindung und suchen Sie noch einmal."},
    {10065, "WSAEHOSTUNREACH",
     "no route to that host or network: check the interface's address and mask, or the "
     "route to the target.",
     "kein Weg zu diesem Host oder Netz: pr\xFC"
     "fen Sie Adresse und Maske der Schnittstelle oder den Weg zum Ziel."},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ErrorMeaning> ErrorMeanings() {
    return kMeanings;
}

void ReportErrorMeaning(int nCode) {
    for (const ErrorMeaning& meaning : kMeanings) {
        if (meaning.nCode == nCode) {
            const bool bGerman = ReportInGerman();
            // The sentence is an argument to %s and not part of the format, so a percent sign in a
            // table text would print as it stands.
            ReportWrappedF(bGerman ? "  Das hei\xDFt: %s\r\n" : "  That is: %s\r\n",
                           bGerman ? meaning.pszGerman : meaning.pszEnglish);
            return;
        }
    }
}
