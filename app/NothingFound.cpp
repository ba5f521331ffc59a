/*
 * Writes to the report how much a fruitless search asked, then three likely causes and a pointer
 * to the README. The language is read once at the start, so that all lines agree. Each text is a
 * format string with Windows-1252 characters and ends in "\r\n".
 */
#include "NothingFound.h"

#include "platform/os/Readme.h"
#include "report/Report.h"

namespace {

// "1 interface" or "3 interfaces", by language.
const char* Plural(unsigned long nCount, const char* pszOne, const char* pszMany) {
    // Zero takes the plural, "0 interfaces", which is right in German too.
    return nCount == 1 ? pszOne : pszMany;
}

}  // namespace

// Call it after a search without errors and without devices, as OnSearch does; nothing here checks
// that.
void ReportNothingFound(const SearchScope& asked) {
    const bool bGerman = ReportInGerman();
    ReportSeparator();
    // Target addresses, when there are some, are reported alone. Otherwise the scope is told by
    // networks: 2 interfaces and 1 broadcast give "Asked: 2 interfaces, 1 broadcast address."
    if (asked.nAddresses > 0) {
        ReportWrappedF(bGerman ? "Kein Ger\xE4t hat geantwortet. Gefragt: %lu %s.\r\n"
                               : "No device answered. Asked: %lu %s.\r\n",
                       static_cast<unsigned long>(asked.nAddresses),
                       bGerman ? Plural(asked.nAddresses, "Zieladresse", "Zieladressen")
                               : Plural(asked.nAddresses, "target address", "target addresses"));
    } else {
        // A variadic call does not convert its arguments to fit the format, so the counts are made
        // unsigned long to match %lu.
        const auto nInterfaces = static_cast<unsigned long>(asked.nInterfaces);
        const auto nBroadcasts = static_cast<unsigned long>(asked.nBroadcasts);
        ReportWrappedF(bGerman ? "Kein Ger\xE4t hat geantwortet. Gefragt: %lu %s, %lu %s.\r\n"
                               : "No device answered. Asked: %lu %s, %lu %s.\r\n",
                       nInterfaces,
                       bGerman ? Plural(nInterfaces, "Schnittstelle", "Schnittstellen")
                               : Plural(nInterfaces, "interface", "interfaces"),
                       nBroadcasts,
                       bGerman ? Plural(nBroadcasts, "Broadcast-Adresse", "Broadcast-Adressen")
                               : Plural(nBroadcasts, "broadcast address", "broadcast addresses"));
    }
    if (bGerman) {
        // The literal is split after \xFC because a hex escape takes in every hex digit that
        // follows: unsplit, the "b" and "e" of the next word would become part of it. Where the
        // next letter is no hex digit, as in "h\xF6rt", no split is needed.
        ReportWrappedF(
            "- Ein Ger\xE4t in einem anderen Netz h\xF6rt keinen Broadcast: starten Sie den "
            "Finder mit --target und seiner Adresse oder seinem Netz, zum Beispiel \xFC"
            "ber eine Verkn\xFCpfung oder den Desktop-Eintrag.\r\n");
        ReportWrappedF(
            "- Eine Firewall auf diesem Computer verwirft vielleicht UDP von Port 9959: "
            "lassen Sie es herein.\r\n");
        ReportWrappedF(
            "- Die Anfrage geht vielleicht \xFC"
            "ber den falschen Adapter hinaus (mehrere Netze, ein VPN): starten Sie den "
            "Finder mit --interface.\r\n");
        // The README's heading is quoted in English in both languages; the place in brackets
        // follows the language flag.
        ReportWrappedF("Siehe \"When nothing is found\" im README (%s).\r\n",
                       platform::ReadmePlace(true));
    } else {
        ReportWrappedF(
            "- A device on another network hears no broadcast: start the finder with "
            "--target and its address or network, for example from a shortcut or the "
            "desktop entry.\r\n");
        ReportWrappedF("- A firewall on this computer may drop UDP from port 9959: let it in.\r\n");
        ReportWrappedF(
            "- The request may leave by the wrong adapter (several networks, a VPN): start "
            "the finder with --interface.\r\n");
        ReportWrappedF("See \"When nothing is found\" in the README (%s).\r\n",
                       platform::ReadmePlace(false));
    }
}
