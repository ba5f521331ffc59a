#include "WebCheck.h"

#include <algorithm>

#include "discovery/DeviceText.h"
#include "report/Report.h"

namespace {

constexpr WORD kWebPort = 80;
constexpr DWORD kWebCheckMs = 2000;
constexpr size_t kMostAtOnce = 64;

}  // namespace

std::vector<ws::TcpAnswer> CheckWebPages(const std::vector<ListedDevice>& devices) {
    std::vector<IN_ADDR> addresses;
    for (const ListedDevice& device : devices) {
        addresses.push_back(device.pEntry->addrIPv4.sin_addr);
    }
    std::vector<ws::TcpAnswer> answers(addresses.size());
    bool bChecked = true;
    for (size_t nFirst = 0; nFirst < addresses.size() && bChecked; nFirst += kMostAtOnce) {
        const size_t nCount = std::min(kMostAtOnce, addresses.size() - nFirst);
        bChecked = ws::ProbeTcp(&addresses[nFirst], static_cast<int>(nCount), kWebPort, kWebCheckMs,
                                &answers[nFirst]);
    }
    if (!bChecked) {
        const int nError = ws::WSAGetLastError();
        ReportF(ReportInGerman()
                    ? "WARNING: Die Webseiten der Ger\xE4te konnten nicht gepr\xFC"
                      "ft werden (Fehler %d).\r\n"
                    : "WARNING: The devices' web pages could not be checked (error %d).\r\n",
                nError);
        return {};
    }
    return answers;
}

void ReportWebPages(const std::vector<ListedDevice>& devices,
                    const std::vector<ws::TcpAnswer>& answers) {
    if (answers.empty()) {
        return;
    }
    const bool bGerman = ReportInGerman();
    ReportF(bGerman ? "Webseiten der Ger\xE4te (TCP-Port 80):\r\n"
                    : "The devices' web pages (TCP port 80):\r\n");
    for (size_t i = 0; i < answers.size(); ++i) {
        const char* pszAnswer = nullptr;
        switch (answers[i]) {
            case ws::TcpAnswer::Accepted:
                pszAnswer = bGerman ? "Webseite antwortet" : "web page answers";
                break;
            case ws::TcpAnswer::Refused:
                pszAnswer = bGerman ? "abgewiesen" : "refused";
                break;
            case ws::TcpAnswer::Timeout:
                pszAnswer = bGerman ? "keine Antwort innerhalb von 2 s" : "no answer within 2 s";
                break;
            case ws::TcpAnswer::Unreachable:
                pszAnswer = bGerman ? "kein Weg" : "no route";
                break;
        }
        // The serial number is the device's own text: shown as the report shows it.
        const DeviceEntry& device = *devices[i].pEntry;
        ReportF(bGerman ? "  %s an %s: %s\r\n" : "  %s at %s: %s\r\n",
                ShownInLine(device.szSerialNumber).c_str(), device.szIPv4Address, pszAnswer);
    }
}

const char* WebAnswerName(ws::TcpAnswer answer) {
    switch (answer) {
        case ws::TcpAnswer::Accepted:
            return "answers";
        case ws::TcpAnswer::Refused:
            return "refused";
        case ws::TcpAnswer::Timeout:
            return "timeout";
        case ws::TcpAnswer::Unreachable:
            break;
    }
    return "unreachable";
}
