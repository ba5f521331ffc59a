// The report texts of a search: the header that opens it and the block that describes
// each found device, in English and German (Windows-1252: "\xE4" is "ä").
#include <cstring>
#include <string>
#include <vector>

#include "common/AppGlobals.h"
#include "discovery/AddressConflict.h"
#include "discovery/DeviceArrival.h"
#include "discovery/DeviceInfo.h"
#include "discovery/DeviceListing.h"
#include "discovery/DeviceText.h"
#include "discovery/ReportMessage.h"
#include "report/Report.h"
#include "report/ReportModel.h"

// Opens the report with the header line, then describes the devices already in the table, so a
// search that starts with a filled table shows those first. An empty table leaves the header
// alone.
void CDeviceInfo::ReportSearchStart() {
    // Reset and separator come before the first text, so the header and the blocks below follow
    // them. With no window registered both are skipped and the header is still written.
    if (CReportModel* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->ResetReport();
        pReportWindow->WriteSeparator();
    }
    if (ReportInGerman()) {
        ReportF("Suche %s Ger\xE4te (bitte warten) ...\r\n", m_szProductName);
    } else {
        ReportF("Searching %s devices (please wait) ...\r\n", m_szProductName);
    }
    // The second bound keeps the loop inside the arrays should the count ever exceed their size.
    for (int i = 0; i < m_nDevices && i < kMaxDevices; ++i) {
        ReportSeparator();
        ReportFoundDevice(m_Devices[i]);
        // m_Arrivals runs parallel to m_Devices, so both take the same index. The call has to
        // follow the device's block, because its warnings speak of "this device" without a name.
        ReportWhereHeard(m_Devices[i], m_Arrivals[i]);
    }
}

// Writes one device's block piece by piece, with each field passed through ShownInLine because the
// texts come from the network. As an optional piece brings its own leading CR LF, leaving it out
// leaves no blank line.
void CDeviceInfo::ReportFoundDevice(const DeviceEntry& device) {
    const bool bGerman = ReportInGerman();
    // Every fragment after the first starts a new, indented line; none ends one.
    if (bGerman) {
        // The strings ShownInLine returns are temporaries that live until the end of the whole
        // call, so their c_str() pointers hold while ReportF formats. Storing such a pointer in a
        // variable first would leave it dangling.
        ReportF("%s %s Ger\xE4t gefunden", ShownInLine(device.szProduct).c_str(),
                ShownInLine(device.szModel).c_str());
    } else {
        ReportF("Found %s %s device", ShownInLine(device.szProduct).c_str(),
                ShownInLine(device.szModel).c_str());
    }
    if (device.szIPv4Address[0] != '\0') {
        ReportF(bGerman ? "\r\n  an IPv4 Adresse %s" : "\r\n  at IPv4 address %s",
                ShownInLine(device.szIPv4Address).c_str());
    }
    if (device.szIPv6Address[0] != '\0') {
        ReportF(bGerman ? "\r\n  an IPv6 Adresse %s" : "\r\n  at IPv6 address %s",
                ShownInLine(device.szIPv6Address).c_str());
    }
    // The host name gets a line only where it differs from the DNS name: "scope1" beside
    // "scope1.lan" shows both, two equal names show the DNS line only, and two empty ones show
    // neither. The raw fields are compared, with upper and lower case distinct.
    if (std::strcmp(device.szHostName, device.szDNSName) != 0) {
        ReportF(bGerman ? "\r\n  Host-Name = '%s'" : "\r\n  host name = '%s'",
                ShownInLine(device.szHostName).c_str());
    }
    if (device.szDNSName[0] != '\0') {
        ReportF(bGerman ? "\r\n  DNS-Name = '%s'" : "\r\n  DNS name = '%s'",
                ShownInLine(device.szDNSName).c_str());
    }
    // Serial number and firmware version are not tested for being empty: their lines stand in each
    // block, if need be with nothing after the equals sign.
    ReportF(bGerman ? "\r\n  Serien-Nummer = %s" : "\r\n  serial number = %s",
            ShownInLine(device.szSerialNumber).c_str());
    ReportF(bGerman ? "\r\n  Firmware-Version = %s" : "\r\n  firmware version = %s",
            ShownInLine(device.szFirmwareVersion).c_str());
    ReportSeparator();
}

namespace {

// The device's address, the interface's network, the interface, the network again.
#define MORVA_OUTSIDE_EN                                                                   \
    " lies outside the network %s of interface '%s' it answered on: this computer cannot " \
    "reach it as things stand. Give the device an address in %s, or give this computer "   \
    "an address in the device's network.\r\n"
// As a macro the text joins the literal before it at compile time, so the whole format stays one
// literal that the printf attribute can check. One argument list serves both languages, so the
// placeholders here must keep the order of the English text.
#define MORVA_OUTSIDE_DE                                                                     \
    " liegt au\xDF"                                                                          \
    "erhalb des Netzes %s der Schnittstelle '%s', \xFC"                                      \
    "ber die es geantwortet hat: dieser Computer kann es so nicht erreichen. Geben Sie dem " \
    "Ger\xE4t eine Adresse in %s oder diesem Computer eine Adresse im Netz des Ger\xE4ts.\r\n"
}  // namespace

// Adds to a device's block what its arrival tells: at verbosity 1 or more the interface it was
// heard on, and at any verbosity a warning when its address lies outside that interface's network.
// An arrival not marked as known ends it at once, before the network or interface is used.
void CDeviceInfo::ReportWhereHeard(const DeviceEntry& device, const DeviceArrival& arrival) {
    if (!arrival.bKnown) {
        return;
    }
    const bool bGerman = ReportInGerman();
    const std::string network = NetworkText(arrival);
    const std::string interfaceName = ShownInLine(arrival.szInterface);
    if (m_nVerbosity >= 1) {
        // This line goes to the report only. The warnings below go through
        // ReportDeviceWarningLine, so the sink hears them too, together with the device.
        ReportWrappedF(bGerman ? "  empfangen \xFC"
                                 "ber Schnittstelle '%s' (%s)\r\n"
                               : "  heard on interface '%s' (%s)\r\n",
                       interfaceName.c_str(), network.c_str());
    }
    if (!IsOutsideItsNetwork(device, arrival)) {
        return;
    }
    const std::string address = ShownInLine(device.szIPv4Address);
    // One line, written whole: each write is a line of its own in the report.
    if (IsLinkLocal(device)) {
        ReportDeviceWarningLine(
            device,
            bGerman ? "WARNING: Dieses Ger\xE4t hat keine IPv4-Adresse eingestellt: seine "
                      "link-lokale Adresse %s" MORVA_OUTSIDE_DE
                    : "WARNING: This device has no IPv4 address configured: its link-local "
                      "address %s" MORVA_OUTSIDE_EN,
            address.c_str(), network.c_str(), interfaceName.c_str(), network.c_str());
    } else {
        // For an address that is not link-local: the device has one set, but for another network,
        // so the text names that address without calling it unconfigured.
        ReportDeviceWarningLine(
            device,
            bGerman ? "WARNING: Die Adresse %s dieses Ger\xE4ts" MORVA_OUTSIDE_DE
                    : "WARNING: This device's address %s" MORVA_OUTSIDE_EN,
            address.c_str(), network.c_str(), interfaceName.c_str(), network.c_str());
    }
}

#undef MORVA_OUTSIDE_EN
#undef MORVA_OUTSIDE_DE

// Writes one warning for each address that several devices answered from. It works on m_listing
// and not on the table, so it covers the devices as the search lists them.
void CDeviceInfo::ReportAddressConflicts() {
    const bool bGerman = ReportInGerman();
    // The groups below hold indices into this vector, not pointers, so it must keep its order and
    // size until the loop ends.
    const std::vector<const DeviceEntry*> devices = EntriesOf(m_listing);
    // A line names this many serial numbers at most, then counts the rest: it stays
    // within the bound of one write (1023 characters), however many answered.
    constexpr size_t kMostNamed = 8;
    for (const std::vector<size_t>& sharing : AddressConflicts(devices)) {
        // One serial number above the limit is still named, since "and 1 more" would only take its
        // place. A group of 9 is named in full; a group of 10 names 8 and ends with "and 2 more".
        // The rest is therefore never 1, and the plural wording fits.
        const size_t nNamed = sharing.size() <= kMostNamed + 1 ? sharing.size() : kMostNamed;
        std::string serials;
        for (size_t i = 0; i < nNamed; ++i) {
            if (i > 0) {
                // A comma goes before each name but the last, and before the last as well when a
                // count follows. Three devices read "A, B and C"; with ten, the eighth name also
                // follows a comma and the "and" is left to the count.
                serials += i + 1 < nNamed || nNamed < sharing.size() ? ", "
                           : bGerman                                 ? " und "
                                                                     : " and ";
            }
            const char* pszSerial = devices[sharing[i]]->szSerialNumber;
            // A device that sent no serial number gets a phrase in its place, so the list shows no
            // gap and still names as many devices as the group holds.
            serials += pszSerial[0] != '\0' ? ShownInLine(pszSerial)
                       : bGerman            ? "(ohne Seriennummer)"
                                            : "(no serial number)";
        }
        // Runs only when the list was cut at eight names, and supplies the closing "and" that the
        // loop left out.
        if (nNamed < sharing.size()) {
            serials += (bGerman ? " und " : " and ") + std::to_string(sharing.size() - nNamed) +
                       (bGerman ? " weitere" : " more");
        }
        // The group shares one address, so its first entry can supply it. This needs a group with
        // at least one index.
        const std::string address = ShownInLine(devices[sharing[0]]->szIPv4Address);
        // Chooses the wording only: "both" and "either" for two devices, "all" and "any" for more.
        // The arguments are the same in each case.
        const bool bTwo = sharing.size() == 2;
        if (bGerman) {
            ReportWarningLine(
                bTwo ? "WARNING: Die Ger\xE4te %s haben beide von %s geantwortet: ein "
                       "Adresskonflikt, das \xD6"
                       "ffnen der Seite \xFC"
                       "ber diese Adresse kann jedes von ihnen erreichen. Geben Sie jedem "
                       "Ger\xE4t eine eigene Adresse.\r\n"
                     : "WARNING: Die Ger\xE4te %s haben alle von %s geantwortet: ein "
                       "Adresskonflikt, das \xD6"
                       "ffnen der Seite \xFC"
                       "ber diese Adresse kann jedes von ihnen erreichen. Geben Sie jedem "
                       "Ger\xE4t eine eigene Adresse.\r\n",
                serials.c_str(), address.c_str());
        } else {
            ReportWarningLine(
                bTwo ? "WARNING: The devices %s both answered from %s: an address conflict, "
                       "so opening the page by that address may reach either of them. Give "
                       "each device an address of its own.\r\n"
                     : "WARNING: The devices %s all answered from %s: an address conflict, "
                       "so opening the page by that address may reach any of them. Give "
                       "each device an address of its own.\r\n",
                serials.c_str(), address.c_str());
        }
    }
}
