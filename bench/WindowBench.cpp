// Drawing work of the report control on a real FLTK display (run it under Xvfb):
//  - one flush of a report at the 262144-character cap;
//  - a whole search report of 40 devices with the longest fields, written line by line,
//    as the search writes it: the slowest of its flushes.
#include <chrono>
#include <cstdio>
#include <string>

#include <FL/Fl.H>

#include "discovery/DeviceInfo.h"
#include "fltk/UiTestSupport.h"
#include "platform/ui/UserInterface.h"
#include "platform/ui/linux/UiBackend.h"
#include "platform/ui/linux/fltk/FltkBackend.h"
#include "support/TestReportWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

DeviceEntry LongestDevice(int nIndex) {
    DeviceEntry entry{};
    std::snprintf(entry.szProduct, sizeof entry.szProduct, "morva%s", std::string(34, 'P').c_str());
    std::snprintf(entry.szModel, sizeof entry.szModel, "%s", std::string(39, 'M').c_str());
    std::snprintf(entry.szIPv4Address, sizeof entry.szIPv4Address, "10.77.1.%d", nIndex);
    std::snprintf(entry.szHostName, sizeof entry.szHostName, "%s", std::string(79, 'h').c_str());
    std::snprintf(entry.szDNSName, sizeof entry.szDNSName, "%s.%s", std::string(79, 'h').c_str(),
                  std::string(947, 'd').c_str());
    std::snprintf(entry.szSerialNumber, sizeof entry.szSerialNumber, "%039d", nIndex);
    std::snprintf(entry.szFirmwareVersion, sizeof entry.szFirmwareVersion, "%s",
                  std::string(39, 'F').c_str());
    return entry;
}

// Times every flush of the report window into its control.
class TimedReportWindow : public test::TestReportWindow {
public:
    double m_dSlowestMs = 0;
    double m_dTotalMs = 0;
    int m_nFlushes = 0;

    void TimedFlush() {
        const auto start = Clock::now();
        FlushReport();
        const double dMs = Milliseconds(Clock::now() - start);
        m_dSlowestMs = std::max(m_dSlowestMs, dMs);
        m_dTotalMs += dMs;
        ++m_nFlushes;
    }
};

}  // namespace

int main() {
    if (!platform::StartUserInterface()) {
        return test::SkipWithoutDisplay();
    }
    TimedReportWindow report;
    platform::CurrentUiBackend()->ShowView(report.m_hWnd);
    for (int i = 0; i < 50; ++i) {
        Fl::wait(0.01);
    }

    // A report at the cap: 262144 characters in lines of 64.
    report.m_bAutoFlush = false;
    report.m_strReport.clear();
    const std::string line = std::string(62, 'x') + "\r\n";
    while (report.m_strReport.size() + line.size() <= 262144) {
        report.m_strReport += line;
    }
    report.m_strReport.resize(262144, 'x');
    for (int i = 0; i < 10; ++i) {
        report.TimedFlush();
    }
    std::printf(
        "flush of a 262144-character report: %.2f ms on average, %.2f ms at most (%d runs)\n",
        report.m_dTotalMs / report.m_nFlushes, report.m_dSlowestMs, report.m_nFlushes);

    // A search report of 40 devices with the longest fields, written and flushed line by
    // line into the control, as a search shows it.
    std::string lines;
    {
        test::TestReportWindow text;  // makes the report's text
        CDeviceInfo info;
        for (int i = 0; i < kMaxDevices; ++i) {
            info.m_Devices[i] = LongestDevice(i);
        }
        info.m_nDevices = kMaxDevices;
        info.ReportSearchStart();
        lines = text.m_strReport;
    }
    TimedReportWindow search;
    platform::CurrentUiBackend()->ShowView(search.m_hWnd);
    search.m_bAutoFlush = false;
    search.m_strReport.clear();
    const auto start = Clock::now();
    for (size_t nStart = 0; nStart < lines.size();) {
        const size_t nEnd = lines.find("\r\n", nStart) + 2;
        search.WriteReport(lines.substr(nStart, nEnd - nStart).c_str());
        search.TimedFlush();
        nStart = nEnd;
    }
    std::printf(
        "search report of 40 longest devices (%zu characters) line by line: %d flushes, "
        "%.2f ms at most, %.2f ms on average, %.0f ms in all\n",
        search.m_strReport.size(), search.m_nFlushes, search.m_dSlowestMs,
        search.m_dTotalMs / search.m_nFlushes, Milliseconds(Clock::now() - start));
    return 0;
}
