// Fuzz target: whole searches against the scripted network. The input is a run of
// datagrams (separated by the two bytes FF FE) that arrive one after the other from
// different senders; the search must not crash, and the table must keep its invariants.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/AppGlobals.h"
#include "discovery/DeviceInfo.h"
#include "report/ReportWindow.h"
#include "support/FakeNetwork.h"

namespace {

void Require(bool bCondition) {
    if (!bCondition) {
        std::abort();
    }
}

template <size_t N>
bool Terminated(const char (&szField)[N]) {
    return std::memchr(szField, '\0', N) != nullptr;
}

void CheckTable(const CDeviceInfo& info) {
    Require(info.m_nDevices >= 0 && info.m_nDevices <= kMaxDevices);
    static const DeviceEntry kUnused = {};
    for (int i = 0; i < kMaxDevices; ++i) {
        const DeviceEntry& entry = info.m_Devices[i];
        if (i >= info.m_nDevices) {
            Require(std::memcmp(&entry, &kUnused, sizeof entry) == 0);
            continue;
        }
        Require(Terminated(entry.szIPv4Address) && Terminated(entry.szDNSName) &&
                Terminated(entry.szManufacturer) && Terminated(entry.szProduct) &&
                Terminated(entry.szModel) && Terminated(entry.szSerialNumber) &&
                Terminated(entry.szHostName) && Terminated(entry.szFirmwareVersion));
        Require(std::strcmp(entry.szManufacturer, "QAX") == 0);
        Require(std::strncmp(entry.szProduct, "morva", 5) == 0);
        if (i > 0) {
            Require(std::strcmp(info.m_Devices[i - 1].szSerialNumber, entry.szSerialNumber) <= 0);
        }
        for (int j = 0; j < i; ++j) {
            Require(std::memcmp(&info.m_Devices[j], &entry, sizeof entry) != 0);
        }
    }
}

class FuzzReportWindow : public CReportWindow {
public:
    FuzzReportWindow() {
        m_pszBuildDate = "Dec 15 2026";
        m_pszBuildTime = "12:00:00";
    }
};

// What every input needs is made once: the report window (each search resets its
// report) and the senders' addresses; the scripted network is made anew, small as it is.
constexpr int kMaxDatagrams = 200;

struct Fixture {
    Fixture() {
        g_AppGlobals.pReportWindow = &report;
        for (int n = 0; n < kMaxDatagrams; ++n) {
            senders[n] = "10.77." + std::to_string(n / 250) + "." + std::to_string(n % 250);
        }
    }
    CDeviceInfo info;
    FuzzReportWindow report;
    std::string senders[kMaxDatagrams];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    static Fixture* const s_pFixture = new Fixture;  // large: never on the stack
    Fixture& fixture = *s_pFixture;
    test::FakeNetwork net;

    const std::string_view input(reinterpret_cast<const char*>(pData), nSize);
    size_t nStart = 0;
    for (int n = 0; nStart <= input.size() && n < kMaxDatagrams; ++n) {
        size_t nEnd = input.find("\xFF\xFE", nStart);
        if (nEnd == std::string::npos) {
            nEnd = input.size();
        }
        net.Reply(static_cast<DWORD>(10 * (n + 1)),
                  std::string(input.substr(nStart, nEnd - nStart)), fixture.senders[n].c_str(),
                  static_cast<WORD>(9959 + n % 3));
        nStart = nEnd + 2;
    }
    fixture.info.m_nVerbosity = nSize % 2;
    fixture.info.SearchDevices();
    CheckTable(fixture.info);
    return 0;
}
