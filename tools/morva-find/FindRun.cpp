#include "FindRun.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "ConsoleReport.h"
#include "ExitStatus.h"
#include "Printer.h"
#include "SearchRecord.h"
#include "WatchSession.h"
#include "WebCheck.h"
#include "common/AppGlobals.h"
#include "discovery/DeviceInfo.h"
#include "platform/os/Console.h"
#include "platform/os/StopRequest.h"
#include "report/ReportModel.h"

namespace {

constexpr char kName[] = "morva-find";

// The report of morva-find's searches, shown in no window: registered, with the search's
// sink, for as long as the object lives.
class RegisteredReport {
public:
    RegisteredReport(ReportMirror* pMirror, SearchSink* pSink) {
        m_report.m_pszTitle = "morva-find version " MORVA_VERSION;
        m_report.m_pszBuildDate = __DATE__;
        m_report.m_pszBuildTime = __TIME__;
        m_report.m_pszLanguageTag = g_AppGlobals.szLanguageTag;
        m_report.m_pMirror = pMirror;
        g_AppGlobals.pReportWindow = &m_report;
        g_pSearchSink = pSink;
    }
    RegisteredReport(const RegisteredReport&) = delete;
    RegisteredReport& operator=(const RegisteredReport&) = delete;
    ~RegisteredReport() { Unregister(); }

    void Unregister() {
        if (g_AppGlobals.pReportWindow == &m_report) {
            g_AppGlobals.pReportWindow = nullptr;
        }
        g_pSearchSink = nullptr;
        m_report.m_pMirror = nullptr;
    }

private:
    CReportModel m_report;
};

OutputFormat FormatOf(const FindCommandLine& options) {
    return options.bJson  ? OutputFormat::Json
           : options.bCsv ? OutputFormat::Csv
                          : OutputFormat::Text;
}

const TextSink kStandardOutput = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
};
const TextSink kStandardError = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
};

// A report that did not reach its reader is a failure: false, after saying so on
// standard error. nFirstErrno: the errno of an earlier failed print, 0 for none.
bool ReachedStandardOutput(int nFirstErrno) {
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    const int nErrno = nFirstErrno != 0 ? nFirstErrno : errno;
    std::fprintf(stderr, "%s: cannot write the report to standard output%s%s\n", kName,
                 nErrno != 0 ? ": " : "", nErrno != 0 ? std::strerror(nErrno) : "");
    return false;
}

// What the search asked, for the hint when nothing answered.
std::string AskedText(const SearchScope& asked) {
    if (asked.nAddresses > 0) {
        return std::to_string(asked.nAddresses) + " target address" +
               (asked.nAddresses == 1 ? "" : "es");
    }
    return std::to_string(asked.nInterfaces) + " interface" + (asked.nInterfaces == 1 ? "" : "s") +
           ", " + std::to_string(asked.nBroadcasts) + " broadcast address" +
           (asked.nBroadcasts == 1 ? "" : "es");
}

void HintNothingAnswered() {
    std::fprintf(stderr,
                 "%s: no device answered; --verbose shows where the requests went (%s); a "
                 "firewall must let in UDP from port 9959; --target asks devices on other "
                 "networks.\n",
                 kName, AskedText(theDeviceInfo.m_asked).c_str());
}

// The watch under way, which may have lost its reader.
const WatchSession* g_pWatchSession = nullptr;

bool WatchOver() {
    return platform::StopRequested() ||
           (g_pWatchSession != nullptr && g_pWatchSession->ReaderGone());
}

// Between lines: a reader gone is said as a failed write would say it.
bool ReaderHasGone() {
    if (!platform::OutputReaderGone()) {
        return false;
    }
    std::fprintf(stderr, "%s: cannot write the report to standard output: %s\n", kName,
                 std::strerror(EPIPE));
    return true;
}

// On a terminal, what the watch watches, how often, and how it ends; a script reads
// nothing of the kind.
void SayWatchStarts(const FindCommandLine& options) {
    if (!platform::IsTerminal(stderr)) {
        return;
    }
    const SearchOptions& search = options.search;
    std::string what;
    if (!search.targets.Empty()) {
        const uint32_t nAddresses = search.targets.Count();
        what = std::to_string(nAddresses) + " target address" + (nAddresses == 1 ? "" : "es");
    } else if (!search.interfaceName.empty()) {
        what = "the network of interface '" + search.interfaceName + "'";
    } else {
        what = "the networks of every interface";
    }
    std::fprintf(stderr,
                 "%s: watching %s, a round every %lu s; a device unheard for %d rounds is "
                 "gone. Ctrl+C ends it.\n",
                 kName, what.c_str(), static_cast<unsigned long>(options.nWatchSeconds),
                 DeviceWatch::kRoundsToGone);
}

}  // namespace

int RunSearch(FindCommandLine& options, const std::vector<Device>& baseline, bool bUtf8) {
    const OutputFormat format = FormatOf(options);
    ConsoleReport console(format == OutputFormat::Text ? stdout : nullptr, bUtf8);
    ProgressLine progress(stderr);
    console.ShareTerminalWith(&progress);
    SearchRecord record(&progress);
    RegisteredReport report(&console, &record);
    const std::unique_ptr<Printer> pPrinter =
        MakePrinter(format, kStandardOutput, kStandardError, bUtf8);

    // Every device that answers, not the window's 40.
    options.search.bEveryDevice = true;
    theDeviceInfo.m_nVerbosity = options.bVerbose ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    theDeviceInfo.SearchDevices(&options.search);
    const std::vector<ListedDevice>& listed = theDeviceInfo.m_listing;
    progress.Clear();
    // Nothing to check without devices.
    std::vector<ws::TcpAnswer> web;
    if (options.bCheckWeb && !listed.empty()) {
        web = CheckWebPages(listed);
    }
    const bool bBaseline = !options.baselinePath.empty();
    const BaselineComparison comparison =
        bBaseline ? CompareWithBaseline(listed, baseline) : BaselineComparison{};
    // The text printer's lines go into the report, after the search's own.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    pPrinter->PrintSearch({listed, record, options.bCheckWeb ? &web : nullptr,
                           bBaseline ? &comparison : nullptr, options.baselinePath.c_str(),
                           took.count()});
    report.Unregister();
    console.Finish();

    const int nExit =
        SearchExitStatus({ReachedStandardOutput(console.WriteErrno()), record.Errors(),
                          listed.size(), bBaseline ? &comparison : nullptr});
    if (nExit == kExitNoneFound && !bBaseline && format == OutputFormat::Text &&
        !options.bVerbose) {
        HintNothingAnswered();
    }
    return nExit;
}

int RunWatch(FindCommandLine& options, const std::vector<Device>& baseline, bool bUtf8) {
    platform::CatchStopRequests();
    platform::ReportClosedPipeAsError();
    options.search.nListenMs = options.nWatchSeconds * 1000;
    options.search.pfnStop = WatchOver;
    options.search.bEveryDevice = true;
    theDeviceInfo.m_nVerbosity = options.bVerbose ? 1 : 0;
    const OutputFormat format = FormatOf(options);
    // A reader gone (a full disk, a closed pipe) ends the watch, which would else go on
    // unheard: each line is flushed and checked, and between lines the output is watched.
    const std::unique_ptr<Printer> pPrinter =
        MakePrinter(format, kStandardOutput, kStandardError, bUtf8);
    DeviceWatch watch;
    watch.StartFrom(baseline);
    const bool bUtc = format == OutputFormat::Json;
    WatchSession session(
        watch, {pPrinter.get(),
                [bUtc] { return WatchTime(static_cast<long long>(std::time(nullptr)), bUtc); },
                [] { return ReachedStandardOutput(0); }, ReaderHasGone});
    RegisteredReport report(nullptr, &session);
    SayWatchStarts(options);
    pPrinter->PrintWatchStart();
    if (!ReachedStandardOutput(0)) {
        return WatchExitStatus(false);
    }
    g_pWatchSession = &session;
    while (!WatchOver()) {
        theDeviceInfo.SearchDevices(&options.search);
        if (WatchOver()) {
            break;  // a round cut short says nothing of the devices it did not hear
        }
        session.EndRound();
    }
    g_pWatchSession = nullptr;
    return WatchExitStatus(!session.ReaderGone());
}
