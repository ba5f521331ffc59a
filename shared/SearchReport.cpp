// The report texts of a search: the header that opens it and the block that describes
// each found device, in English and German (Windows-1252: "\xE4" is "ä").
#include <cstring>

#include "report/AppGlobals.h"
#include "report/Report.h"
#include "report/ReportWindow.h"
#include "shared/DeviceInfo.h"

void CDeviceInfo::ReportSearchStart() {
    if (CReportWindow* pReportWindow = g_AppGlobals.pReportWindow) {
        pReportWindow->ResetReport();
        pReportWindow->WriteSeparator();
    }
    if (ReportInGerman()) {
        ReportF("Suche %s Ger\xE4te (bitte warten) ...\r\n", m_szProductName);
    } else {
        ReportF("Searching %s devices (please wait) ...\r\n", m_szProductName);
    }
    for (int i = 0; i < m_nDevices && i < kMaxDevices; ++i) {
        ReportSeparator();
        ReportFoundDevice(m_Devices[i]);
    }
}

void CDeviceInfo::ReportFoundDevice(const DeviceEntry& device) {
    const bool bGerman = ReportInGerman();
    // Every fragment after the first starts a new, indented line; none ends one.
    if (bGerman) {
        ReportF("%s %s Ger\xE4t gefunden", device.szProduct, device.szModel);
    } else {
        ReportF("Found %s %s device", device.szProduct, device.szModel);
    }
    if (device.szIPv4Address[0] != '\0') {
        ReportF(bGerman ? "\r\n  an IPv4 Adresse %s" : "\r\n  at IPv4 address %s",
                device.szIPv4Address);
    }
    if (device.szIPv6Address[0] != '\0') {
        ReportF(bGerman ? "\r\n  an IPv6 Adresse %s" : "\r\n  at IPv6 address %s",
                device.szIPv6Address);
    }
    if (std::strcmp(device.szHostName, device.szDNSName) != 0) {
        ReportF(bGerman ? "\r\n  Host-Name = '%s'" : "\r\n  host name = '%s'", device.szHostName);
    }
    if (device.szDNSName[0] != '\0') {
        ReportF(bGerman ? "\r\n  DNS-Name = '%s'" : "\r\n  DNS name = '%s'", device.szDNSName);
    }
    ReportF(bGerman ? "\r\n  Serien-Nummer = %s" : "\r\n  serial number = %s",
            device.szSerialNumber);
    ReportF(bGerman ? "\r\n  Firmware-Version = %s" : "\r\n  firmware version = %s",
            device.szFirmwareVersion);
    ReportSeparator();
}
