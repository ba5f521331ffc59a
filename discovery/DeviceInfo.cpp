// The device search: broadcasts "*IDN?" to UDP port 9959, collects the replies until the
// network has been quiet for about four seconds, and fills the device table.
#include "discovery/DeviceInfo.h"

#include <cstring>

#include "common/AppGlobals.h"
#include "discovery/DeviceReply.h"
#include "platform/TickCount.h"
#include "report/Report.h"
#include "report/ReportWindow.h"

constinit CDeviceInfo theDeviceInfo;

namespace {

constexpr WORD kDevicePort = 9959;
constexpr char kRequest[] = "*IDN?";
constexpr int kRequestLength = 5;
// The datagram buffer holds a reply of at most 1471 bytes and a terminating zero.
constexpr int kBufferSize = 1472;
constexpr int kMaxReplyLength = kBufferSize - 1;
constexpr int kInterfaceListCapacity = 64;

// The wait's timing: a 100 ms select, a 3000 ms quiet time, ended at the 10th overrun.
constexpr long kSelectTimeoutUs = 100000;
constexpr DWORD kQuietTimeMs = 3000;
constexpr int kOverrunsToEnd = 10;
// Every datagram starts the quiet time again, so a sender that never stops would hold
// the search, and the window's thread with it, for ever: the wait ends at the latest
// this long after the last request.
constexpr DWORD kLongestWaitMs = 30000;
// The quiet period as the user sees it: the quiet time, then the first overrun at once
// and nine more selects.
constexpr DWORD kQuietPeriodMs =
    kQuietTimeMs + static_cast<DWORD>((kOverrunsToEnd - 1) * (kSelectTimeoutUs / 1000));

constexpr char kFunctionText[] = "CDeviceInfo::SearchDevices";

// The location line after an error line; only with a registered report window.
void ReportSearchErrorLocation(int nLine) {
    if (g_AppGlobals.pReportWindow != nullptr) {
        ReportErrorLocation(kFunctionText, __FILE__, nLine);
    }
}

// Datagrams counted in periods as long as the quiet period, from the start of the wait:
// how many came in the last whole period tells how busy the network was when a wait was
// cut short.
class DatagramCount {
public:
    explicit DatagramCount(DWORD dwStart) : m_dwPeriodStart(dwStart) {}

    void Note(DWORD dwNow) {
        Advance(dwNow);
        ++m_nThisPeriod;
    }

    // The count of the last whole period before dwNow, or of the first one while it runs.
    unsigned long InLastPeriod(DWORD dwNow) {
        Advance(dwNow);
        return m_bPeriodEnded ? m_nLastPeriod : m_nThisPeriod;
    }

private:
    void Advance(DWORD dwNow) {
        while (dwNow - m_dwPeriodStart >= kQuietPeriodMs) {
            m_nLastPeriod = m_nThisPeriod;
            m_nThisPeriod = 0;
            m_dwPeriodStart += kQuietPeriodMs;
            m_bPeriodEnded = true;
        }
    }

    DWORD m_dwPeriodStart;
    unsigned long m_nThisPeriod = 0;
    unsigned long m_nLastPeriod = 0;
    bool m_bPeriodEnded = false;
};

void ReportWaitCutShort(unsigned long nDatagrams) {
    ReportF(ReportInGerman()
                ? "WARNING: Die Suche endete %lu s nach der Anfrage, obwohl weiter Datagramme "
                  "kamen (%lu in den letzten %lu,%lu s): die bis dahin gefundenen Ger\xE4te "
                  "sind aufgef\xFChrt.\r\n"
                : "WARNING: The search ended %lu s after the request although datagrams kept "
                  "arriving (%lu in the last %lu.%lu s): the devices found until then are "
                  "listed.\r\n",
            static_cast<unsigned long>(kLongestWaitMs / 1000), nDatagrams,
            static_cast<unsigned long>(kQuietPeriodMs / 1000),
            static_cast<unsigned long>(kQuietPeriodMs % 1000 / 100));
}

}  // namespace

// Devices that answered once the table was full: remembered by a hash of their record,
// so that a repeat is counted once. Datagrams the system dropped may have been more of
// them, so the count is then a lower bound.
class UnlistedDevices {
public:
    void NoteDrops(DWORD nDropped) { m_nDropped = nDropped; }
    int Count() const { return m_nRemembered; }
    bool AtLeast() const { return m_bSaturated || m_nDropped > 0; }

    void Note(const DeviceEntry& entry) {
        const uint64_t nHash = HashOf(entry);
        for (int i = 0; i < m_nRemembered; ++i) {
            if (m_hashes[i] == nHash) {
                return;
            }
        }
        if (m_nRemembered < kCapacity) {
            m_hashes[m_nRemembered++] = nHash;
        } else {
            m_bSaturated = true;
        }
    }

    void Report() const {
        const bool bGerman = ReportInGerman();
        if (m_nRemembered == 0) {
            if (m_nDropped > 0) {
                // Devices may be missing from the list without the table being full.
                ReportF(bGerman ? "WARNING: %lu Datagramme gingen verloren, weil sie schneller "
                                  "kamen, als sie gelesen werden konnten: es k\xF6nnen Ger\xE4te "
                                  "fehlen; bitte nochmal suchen.\r\n"
                                : "WARNING: %lu datagrams were lost because they came faster "
                                  "than they could be read: devices may be missing; search "
                                  "again.\r\n",
                        static_cast<unsigned long>(m_nDropped));
            }
            return;
        }
        const char* pszAtLeast = AtLeast() ? (bGerman ? "mindestens " : "at least ") : "";
        // One device reads differently from several, in both languages.
        const bool bOne = m_nRemembered == 1;
        if (bGerman) {
            ReportF(bOne ? "WARNING: %s%d weiteres Ger\xE4t hat geantwortet, ist aber nicht "
                           "aufgef\xFChrt: die Liste fasst h\xF6"
                           "chstens %d Ger\xE4te.\r\n"
                         : "WARNING: %s%d weitere Ger\xE4te haben geantwortet, sind aber nicht "
                           "aufgef\xFChrt: die Liste fasst h\xF6"
                           "chstens %d Ger\xE4te.\r\n",
                    pszAtLeast, m_nRemembered, kMaxDevices);
        } else {
            ReportF(bOne ? "WARNING: %s%d more device answered but is not listed: the list holds "
                           "at most %d devices.\r\n"
                         : "WARNING: %s%d more devices answered but are not listed: the list "
                           "holds at most %d devices.\r\n",
                    pszAtLeast, m_nRemembered, kMaxDevices);
        }
    }

private:
    static constexpr int kCapacity = 256;

    static uint64_t HashOf(const DeviceEntry& entry) {
        // FNV-1a over the whole record.
        uint64_t nHash = 14695981039346656037ull;
        const auto* pBytes = reinterpret_cast<const unsigned char*>(&entry);
        for (size_t i = 0; i < sizeof entry; ++i) {
            nHash = (nHash ^ pBytes[i]) * 1099511628211ull;
        }
        return nHash;
    }

    uint64_t m_hashes[kCapacity] = {};
    int m_nRemembered = 0;
    bool m_bSaturated = false;
    DWORD m_nDropped = 0;
};

void CDeviceInfo::SearchDevices() {
    char szPrefix[kReplyPrefixSize];
    FormatReplyPrefix(m_szProductName, szPrefix);

    std::memset(m_Devices, 0, sizeof m_Devices);
    m_nDevices = 0;
    m_nUnlistedDevices = 0;
    m_bUnlistedAtLeast = false;

    ReportSearchStart();
    ReportSeparator();

    const ws::SOCKET s = ws::socket(ws::WS_AF_INET, ws::WS_SOCK_DGRAM, ws::WS_IPPROTO_UDP);
    if (s == ws::INVALID_SOCKET) {
        ReportF("ERROR: Could not create IPv4 socket\r\n");
        ReportSearchErrorLocation(__LINE__);
    } else {
        UnlistedDevices unlisted;
        if (SendRequests(s) && WaitForReplies(s, szPrefix, unlisted)) {
            ReportSeparator();
            ReportF(ReportInGerman() ? "... fertig.\r\n" : "... done.\r\n");
        }
        unlisted.NoteDrops(ws::DroppedDatagrams(s));
        ws::shutdown(s, ws::SD_BOTH);
        ws::closesocket(s);
        unlisted.Report();
        m_nUnlistedDevices = unlisted.Count();
        m_bUnlistedAtLeast = unlisted.AtLeast();
    }

    if (CReportWindow* pReportWindow = g_AppGlobals.pReportWindow) {
        const std::string& report = pReportWindow->m_strReport;
        if (report.size() < 2 || report.compare(report.size() - 2, 2, "\r\n") != 0) {
            pReportWindow->WriteReport("\r\n");
        }
        pReportWindow->FlushReport();
    }
}

bool CDeviceInfo::SendRequests(ws::SOCKET s) {
    const int nBroadcast = 1;
    ws::setsockopt(s, ws::WS_SOL_SOCKET, ws::WS_SO_BROADCAST,
                   reinterpret_cast<const char*>(&nBroadcast), sizeof nBroadcast);

    SOCKADDR_IN destination{};
    destination.sin_family = ws::WS_AF_INET;
    destination.sin_port = ws::htons(kDevicePort);
    const DWORD dwAllOnes = ws::htonl(0xFFFFFFFF);
    std::memcpy(destination.sin_addr.s_b, &dwAllOnes, 4);

    char szBuffer[kBufferSize] = {};
    std::strncpy(szBuffer, kRequest, kMaxReplyLength);

    ReportSeparator();
    if (!SendRequest(s, szBuffer, destination)) {
        return false;
    }
    ReportSeparator();

    INTERFACE_INFO interfaces[kInterfaceListCapacity];
    DWORD cbReturned = 0;
    int nInterfaces = 0;
    if (ws::WSAIoctl(s, ws::SIO_GET_INTERFACE_LIST, nullptr, 0, interfaces, sizeof interfaces,
                     &cbReturned, nullptr, nullptr) != ws::SOCKET_ERROR) {
        nInterfaces = static_cast<int>(cbReturned / sizeof(INTERFACE_INFO));
        nInterfaces = nInterfaces < kInterfaceListCapacity ? nInterfaces : kInterfaceListCapacity;
    } else if (ws::WSAGetLastError() == ws::WSAEFAULT) {
        // More addresses than the list holds: no network gets its directed broadcast,
        // and a device that hears only that one would be missed without a word.
        ReportF(ReportInGerman()
                    ? "WARNING: Der Computer hat mehr IPv4-Adressen, als die Liste der "
                      "Schnittstellen fasst (%d): die Anfrage ging nur an 255.255.255.255, nicht "
                      "an die Broadcast-Adresse jedes Netzes.\r\n"
                    : "WARNING: The computer has more IPv4 addresses than the interface list "
                      "holds (%d): the request went to 255.255.255.255 only, not to the "
                      "broadcast address of each network.\r\n",
                kInterfaceListCapacity);
    }
    for (int i = 0; i < nInterfaces; ++i) {
        const SOCKADDR_IN& address = interfaces[i].iiAddress.AddressIn;
        const SOCKADDR_IN& netmask = interfaces[i].iiNetmask.AddressIn;
        // Loopback counts only when it is the computer's one interface.
        if (address.sin_family != ws::WS_AF_INET ||
            (nInterfaces != 1 && address.sin_addr.s_b[0] == 127)) {
            continue;
        }
        for (int b = 0; b < 4; ++b) {
            destination.sin_addr.s_b[b] =
                static_cast<BYTE>(address.sin_addr.s_b[b] | ~netmask.sin_addr.s_b[b]);
        }
        if (!SendRequest(s, szBuffer, destination)) {
            return false;
        }
    }
    ReportSeparator();
    return true;
}

bool CDeviceInfo::SendRequest(ws::SOCKET s, const char* pszRequest,
                              const SOCKADDR_IN& destination) {
    if (m_nVerbosity >= 1) {
        char szAddress[20] = {};
        ws::inet_ntop(ws::WS_AF_INET, destination.sin_addr.s_b, szAddress, sizeof szAddress);
        ReportF(ReportInGerman() ? "IPv4 broadcast auf '%s'.\r\n" : "IPv4 broadcast onto '%s'.\r\n",
                szAddress);
    }
    const int nSent =
        ws::sendto(s, pszRequest, kRequestLength, 0, &destination, sizeof destination);
    if (nSent < 0) {
        const int nError = ws::WSAGetLastError();
        switch (nError) {
            case ws::WSAECONNABORTED:
                ReportF("ERROR: sendto(UDP) returned ABORTED.\r\n");
                break;
            case ws::WSAECONNRESET:
                ReportF("ERROR: sendto(UDP) returned RESET.\r\n");
                break;
            case ws::WSAESHUTDOWN:
                ReportF("ERROR: sendto(UDP) returned SHUTDOWN.\r\n");
                break;
            default:
                ReportF("ERROR: sendto(UDP) returned %d.\r\n", nError);
                break;
        }
        ReportSearchErrorLocation(__LINE__);
        return false;
    }
    if (nSent != kRequestLength) {
        ReportF("ERROR in sendto(): Sent %d instead of %d bytes.\r\n", nSent, kRequestLength);
        ReportSearchErrorLocation(__LINE__);
        return false;
    }
    return true;
}

bool CDeviceInfo::WaitForReplies(ws::SOCKET s, const char* pszPrefix, UnlistedDevices& unlisted) {
    char szBuffer[kBufferSize];
    const DWORD dwWaitStart = GetTickCount();
    DWORD dwQuietStart = dwWaitStart;
    int nOverruns = 0;
    DatagramCount datagrams(dwWaitStart);
    for (;;) {
        if (GetTickCount() - dwQuietStart >= kQuietTimeMs && ++nOverruns >= kOverrunsToEnd) {
            return true;
        }
        if (GetTickCount() - dwWaitStart >= kLongestWaitMs) {
            ReportWaitCutShort(datagrams.InLastPeriod(GetTickCount()));
            return true;
        }

        // select changes nothing here that must survive, but the set and the timeout are
        // made anew on every pass all the same.
        ws::WS_FD_SET readSet;
        ws::FdZero(&readSet);
        ws::FdSet(s, &readSet);
        const ws::WS_TIMEVAL timeout = {0, kSelectTimeoutUs};
        const int nReady = ws::select(0, &readSet, nullptr, nullptr, &timeout);
        if (nReady == 0) {
            continue;
        }
        if (nReady == ws::SOCKET_ERROR) {
            ReportF("ERROR: select(UDP) returned %d.\r\n", ws::WSAGetLastError());
            ReportSearchErrorLocation(__LINE__);
            return false;
        }
        if (!ws::FdIsSet(s, &readSet)) {
            continue;
        }

        std::memset(szBuffer, 0, sizeof szBuffer);
        SOCKADDR_IN sender{};
        int nSenderLength = sizeof sender;
        int nReceived = ws::recvfrom(s, szBuffer, kMaxReplyLength, 0, &sender, &nSenderLength);
        if (nReceived < 0) {
            const int nError = ws::WSAGetLastError();
            switch (nError) {
                case ws::WSAEINTR:
                case ws::WSAEINVAL:
                case ws::WSAECONNRESET:
                    continue;  // the quiet period goes on
                case ws::WSAECONNABORTED:
                    ReportF("ERROR: recvfrom(UDP) returned ABORTED.\r\n");
                    break;
                case ws::WSAESHUTDOWN:
                    ReportF("ERROR: recvfrom(UDP) returned SHUTDOWN.\r\n");
                    break;
                default:
                    ReportF("ERROR: recvfrom(UDP) returned %d.\r\n", nError);
                    break;
            }
            ReportSearchErrorLocation(__LINE__);
            return false;
        }
        nReceived = nReceived < kMaxReplyLength ? nReceived : kMaxReplyLength;
        szBuffer[nReceived] = '\0';
        // Every datagram restarts the quiet period, reply or not.
        dwQuietStart = GetTickCount();
        nOverruns = 0;
        datagrams.Note(dwQuietStart);

        DeviceEntry entry;
        const ReplyParse parse =
            TestAndParseReply(szBuffer, pszPrefix, m_szProductName, sender, entry);
        if (parse == ReplyParse::NotAReply) {
            continue;
        }
        if (parse == ReplyParse::NoAddressText) {
            ReportF("ERROR in inet_ntoa.\r\n");
            ReportSearchErrorLocation(__LINE__);
            return false;
        }

        if (!IsRepeat(*this, entry)) {
            if (m_nDevices < kMaxDevices) {
                const int nIndex = StoreInSortOrder(*this, entry);
                ReportSeparator();
                ReportFoundDevice(m_Devices[nIndex]);
                ReportFlush();
            } else {
                unlisted.Note(entry);
            }
        }
        dwQuietStart = GetTickCount();
        nOverruns = 0;
    }
}
