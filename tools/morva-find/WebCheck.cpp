/*
 * Probes TCP port 80 of the listed devices in batches and names the outcomes for the outputs.
 */
#include "WebCheck.h"

#include <algorithm>

#include "discovery/ReportMessage.h"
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
    // 150 devices go as 64, 64 and 22, each batch filling its own stretch of answers, so the order
    // of the devices is kept. A failed batch ends the loop; an empty list never enters it and
    // gives no warning.
    for (size_t nFirst = 0; nFirst < addresses.size() && bChecked; nFirst += kMostAtOnce) {
        const size_t nCount = std::min(kMostAtOnce, addresses.size() - nFirst);
        bChecked = ws::ProbeTcp(&addresses[nFirst], static_cast<int>(nCount), kWebPort, kWebCheckMs,
                                &answers[nFirst]);
    }
    if (!bChecked) {
        const int nError = ws::WSAGetLastError();
        // The German literal is split after \xFC because a hex escape takes in every hex digit
        // that follows, and the "f" of "ft" is one.
        ReportWarningLine(ReportInGerman()
                              ? "WARNING: Die Webseiten der Ger\xE4te konnten nicht gepr\xFC"
                                "ft werden (Fehler %d).\r\n"
                              : "WARNING: The devices' web pages could not be checked (error "
                                "%d).\r\n",
                          nError);
        // Answers of earlier batches are dropped too: callers get one for each device or none.
        return {};
    }
    return answers;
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
