/*
 * Runs the program's two modes: one search with its output and exit status, or a watch that
 * searches round after round. Both set up the global device search, register a report and a sink
 * through which its messages arrive, and hand the results to a printer. A single search prints,
 * then unregisters the report, finishes the console and writes the metrics, and only then settles
 * its status. A watch leaves each round to a WatchSession and ends on a stop request or when its
 * reader is gone. In both modes, output that did not reach its reader counts as trouble.
 */
#include "FindRun.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "Check.h"
#include "ConsoleReport.h"
#include "ExitStatus.h"
#include "Printer.h"
#include "PrometheusFile.h"
#include "SearchRecord.h"
#include "WatchSession.h"
#include "WebCheck.h"
#include "common/AppGlobals.h"
#include "common/ProgramText.h"
#include "discovery/DeviceInfo.h"
#include "platform/os/Console.h"
#include "platform/os/StopRequest.h"
#include "platform/text/Cp1252.h"
#include "report/ReportModel.h"

namespace {

constexpr char kName[] = "morva-find";

// The report of morva-find's searches, shown in no window: registered, with the search's
// sink, for as long as the object lives.
class RegisteredReport {
public:
    // Sets two globals, so only one such object should live at a time. The mirror and the sink are
    // not owned and must outlive the registration; the mirror may be null, as in a watch.
    RegisteredReport(ReportMirror* pMirror, SearchSink* pSink) {
        m_report.m_pszTitle = "morva-find version " MORVA_VERSION;
        m_report.m_pszBuildDate = __DATE__;
        m_report.m_pszBuildTime = __TIME__;
        m_report.m_pszLanguageTag = g_AppGlobals.szLanguageTag;
        m_report.m_pMirror = pMirror;
        g_AppGlobals.pReportWindow = &m_report;
        g_pSearchSink = pSink;
    }
    // Not copyable, because the global points at this object's own m_report, and a copy's
    // destructor would unregister the sink while the first object still needs it.
    RegisteredReport(const RegisteredReport&) = delete;
    RegisteredReport& operator=(const RegisteredReport&) = delete;
    ~RegisteredReport() { Unregister(); }

    // May be called more than once: RunSearch calls it early, and the destructor then repeats it
    // without effect.
    void Unregister() {
        // Clears the window pointer only if it still points here, so a report registered by
        // someone else in the meantime stays.
        if (g_AppGlobals.pReportWindow == &m_report) {
            g_AppGlobals.pReportWindow = nullptr;
        }
        g_pSearchSink = nullptr;
        m_report.m_pMirror = nullptr;
    }

private:
    CReportModel m_report;
};

// JSON is tested first, but the order does not matter in practice, as the command line refuses
// --json together with --csv.
OutputFormat FormatOf(const FindCommandLine& options) {
    return options.bJson  ? OutputFormat::Json
           : options.bCsv ? OutputFormat::Csv
                          : OutputFormat::Text;
}

// The result of fwrite is not looked at here: a failure leaves the stream's error flag set, and
// ReachedStandardOutput finds it with ferror.
const TextSink kStandardOutput = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
};
const TextSink kStandardError = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
};

void SayCannotWritePrometheus(const std::string& path, const std::string& reason) {
    std::fprintf(
        stderr, "%s: %s'%s': %s\n", kName,
        ProgramText("cannot write the metrics file ", "kann die Metrikdatei nicht schreiben: "),
        path.c_str(), reason.c_str());
}

// An errno of 0 means the reason is not known; the message then ends without a colon and a reason.
void SayCannotWrite(int nErrno) {
    std::fprintf(stderr, "%s: %s%s%s\n", kName,
                 ProgramText("cannot write the report to standard output",
                             "kann den Bericht nicht auf die Standardausgabe schreiben"),
                 nErrno != 0 ? ": " : "", nErrno != 0 ? std::strerror(nErrno) : "");
}

// A report that did not reach its reader is a failure: false, after saying so on
// standard error. nFirstErrno: the errno of an earlier failed print, 0 for none.
bool ReachedStandardOutput(int nFirstErrno) {
    // Cleared so that an old errno from some other call is not given as the reason when only the
    // stream's error flag tells of the failure.
    errno = 0;
    // Both tests are needed: fflush reports what fails now, ferror what failed in an earlier
    // write, even if this flush has nothing left to do.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    // The earlier errno wins, since it belongs to the print that failed first and so names the
    // cause.
    SayCannotWrite(nFirstErrno != 0 ? nFirstErrno : errno);
    return false;
}

// "3 target addresses": a count and its noun, singular or plural.
std::string Counted(uint32_t nCount, const char* pszOne, const char* pszMany) {
    return std::to_string(nCount) + " " + (nCount == 1 ? pszOne : pszMany);
}

// What the search asked, for the hint when nothing answered.
std::string AskedText(const SearchScope& asked) {
    const bool bGerman = ProgramInGerman();
    // Target addresses replace the broadcast counts. Two interfaces and one broadcast address give
    // "2 interfaces, 1 broadcast address".
    if (asked.nAddresses > 0) {
        return bGerman ? Counted(asked.nAddresses, "Zieladresse", "Zieladressen")
                       : Counted(asked.nAddresses, "target address", "target addresses");
    }
    const auto nInterfaces = static_cast<uint32_t>(asked.nInterfaces);
    const auto nBroadcasts = static_cast<uint32_t>(asked.nBroadcasts);
    return bGerman ? Counted(nInterfaces, "Schnittstelle", "Schnittstellen") + ", " +
                         Counted(nBroadcasts, "Broadcast-Adresse", "Broadcast-Adressen")
                   : Counted(nInterfaces, "interface", "interfaces") + ", " +
                         Counted(nBroadcasts, "broadcast address", "broadcast addresses");
}

void HintNothingAnswered() {
    std::fprintf(stderr,
                 ProgramInGerman()
                     ? "%s: kein Gerät hat geantwortet; --verbose zeigt, wohin die "
                       "Anfragen gingen (%s); eine Firewall muss UDP von Port 9959 "
                       "hereinlassen; --target fragt Geräte in anderen Netzen.\n"
                     : "%s: no device answered; --verbose shows where the requests went "
                       "(%s); a firewall must let in UDP from port 9959; --target asks "
                       "devices on other networks.\n",
                 kName, AskedText(theDeviceInfo.m_asked).c_str());
}

// The watch under way, which may have lost its reader.
const WatchSession* g_pWatchSession = nullptr;

// Asked from two sides: by the loop in RunWatch, and by the search itself through pfnStop, so a
// round can end early. The session pointer is null outside the loop, and then only a stop request
// counts.
bool WatchOver() {
    return platform::StopRequested() ||
           (g_pWatchSession != nullptr && g_pWatchSession->ReaderGone());
}

// Between lines: a reader gone is said as a failed write would say it.
bool ReaderHasGone() {
    if (!platform::OutputReaderGone()) {
        return false;
    }
    // No write has failed yet, so there is no errno to report; EPIPE gives the reason that a write
    // to the closed pipe would have given.
    SayCannotWrite(EPIPE);
    return true;
}

// On a terminal, what the watch watches, how often, and how it ends; a script reads
// nothing of the kind.
void SayWatchStarts(const FindCommandLine& options) {
    // It is standard error that is tested, not standard output, so the text still appears when
    // only the report is redirected.
    if (!platform::IsTerminal(stderr)) {
        return;
    }
    const SearchOptions& search = options.search;
    const bool bGerman = ProgramInGerman();
    std::string what;
    // Targets are named before an interface: if both were given, only the target addresses are
    // counted in the text.
    if (!search.targets.Empty()) {
        what = bGerman ? Counted(search.targets.Count(), "Zieladresse", "Zieladressen")
                       : Counted(search.targets.Count(), "target address", "target addresses");
    } else if (!search.interfaceName.empty()) {
        what = (bGerman ? "das Netz der Schnittstelle '" : "the network of interface '") +
               search.interfaceName + "'";
    } else {
        what = bGerman ? "die Netze aller Schnittstellen" : "the networks of every interface";
    }
    std::fprintf(stderr,
                 ProgramInGerman()
                     ? "%s: beobachtet %s, eine Runde alle %lu s; ein Gerät, das %d Runden "
                       "lang nicht antwortet, ist verschwunden. Strg+C beendet es.\n"
                     : "%s: watching %s, a round every %lu s; a device unheard for %d "
                       "rounds is gone. Ctrl+C ends it.\n",
                 kName, what.c_str(), static_cast<unsigned long>(options.nWatchSeconds),
                 DeviceWatch::kRoundsToGone);
}

// The single search's metrics, as they came out: false, after saying why on standard
// error, when the file could not be written.
bool WrotePrometheus(const FindCommandLine& options, const SearchRecord& record,
                     const std::vector<ListedDevice>& listed, const BaselineComparison* pComparison,
                     double dSeconds) {
    PrometheusFile file(options.prometheusPath, options.site);
    // The values are given by position, so their order must follow the members of SearchFigures.
    // The last one, the counts by status, stays empty unless there is a comparison.
    SearchFigures figures{listed.size(),
                          record.LeftOut(),
                          record.Errors(),
                          record.Warnings(),
                          record.DatagramsLostCount(),
                          dSeconds,
                          static_cast<long long>(std::time(nullptr)),
                          {}};
    for (size_t i = 0; i < listed.size(); ++i) {
        Device device = DeviceOf(listed[i]);
        // comparison.listed runs parallel to the listed devices, so index i means the same device
        // in both. One that the baseline does not name has a null pBaseline and keeps an empty
        // label.
        if (pComparison != nullptr && pComparison->listed[i].pBaseline != nullptr) {
            device.label = pComparison->listed[i].pBaseline->label;
        }
        file.Up(device);
    }
    if (pComparison != nullptr) {
        // Missing devices are not in the listing, so they come from the baseline's own records and
        // are written as down.
        for (const Device* pMissing : pComparison->missing) {
            file.Down(*pMissing);
        }
        const BaselineCounts counts = pComparison->Counts();
        std::map<std::string, size_t> byStatus;
        // Each status gets an entry even when its count is 0, so the metrics name the same set of
        // statuses after every search.
        for (const BaselineStatus status :
             {BaselineStatus::Same, BaselineStatus::New, BaselineStatus::Moved,
              BaselineStatus::Changed, BaselineStatus::Missing}) {
            byStatus[BaselineStatusName(status)] = counts[status];
        }
        figures.byStatus = std::move(byStatus);
    }
    if (std::string reason; !file.Write(figures, reason)) {
        SayCannotWritePrometheus(file.Path(), reason);
        return false;
    }
    return true;
}

// --check's line and status: what the search found, or UNKNOWN for a search that failed.
int PrintCheck(const FindCommandLine& options, const SearchRecord& record,
               const std::vector<ListedDevice>& listed, const BaselineComparison* pComparison,
               double dSeconds, bool bMetricsWritten) {
    std::string failure;
    for (const RecordedMessage& message : record.Messages()) {
        // Keeps the first error that has a text; later ones are passed over. The texts are
        // Windows-1252 and are converted for the output.
        if (failure.empty() && message.kind == MessageKind::Error) {
            failure = Cp1252ToUtf8(message.text);
        }
    }
    // An error of the search goes before the metrics file's, as there is room for one failure in
    // the line.
    if (failure.empty() && !bMetricsWritten) {
        failure = "cannot write the metrics file " + options.prometheusPath;
    }
    // A threshold that was not given is passed as null. The pointers lead into options, which
    // outlives the call.
    const CheckResult result = CheckOf({listed, dSeconds, pComparison, options.baselinePath.c_str(),
                                        options.warning ? &*options.warning : nullptr,
                                        options.critical ? &*options.critical : nullptr, failure});
    std::fputs(result.text.c_str(), stdout);
    // If the line could not be written, the state it held reached nobody, so the status becomes 3,
    // UNKNOWN, whatever the check found.
    return std::fflush(stdout) == 0 ? static_cast<int>(result.state) : kExitCheckUnknown;
}

}  // namespace

int RunSearch(FindCommandLine& options, const std::vector<Device>& baseline, bool bUtf8) {
    const OutputFormat format = FormatOf(options);
    // A check prints its line alone.
    ConsoleReport console(format == OutputFormat::Text && !options.bCheck ? stdout : nullptr,
                          bUtf8);
    // Progress goes to standard error, so it does not mix with a report or with JSON that is
    // redirected to a file.
    ProgressLine progress(stderr);
    console.ShareTerminalWith(&progress);
    SearchRecord record(&progress);
    // Declared after the console and the record it points to, so it is destroyed before them and
    // leaves no global pointing at a dead object.
    RegisteredReport report(&console, &record);
    const std::unique_ptr<Printer> pPrinter =
        MakePrinter(format, kStandardOutput, kStandardError, bUtf8, options.site);

    // Every device that answers, not the window's 40.
    options.search.bEveryDevice = true;
    theDeviceInfo.m_nVerbosity = options.bVerbose ? 1 : 0;
    // The steady clock does not jump when the system's time is set, so the measured duration
    // cannot come out negative.
    const auto start = std::chrono::steady_clock::now();
    theDeviceInfo.SearchDevices(&options.search);
    // A reference, not a copy: a further search on theDeviceInfo would change the list under
    // everything below.
    const std::vector<ListedDevice>& listed = theDeviceInfo.m_listing;
    // The progress line is cleared before anything else is printed, as both may share one
    // terminal.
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
    if (!options.bCheck) {
        // A null pointer means "not asked for". With --check-web and no device, the printer gets
        // an empty list instead, which is a different case.
        pPrinter->PrintSearch({listed, record, options.bCheckWeb ? &web : nullptr,
                               bBaseline ? &comparison : nullptr, options.baselinePath.c_str(),
                               took.count()});
    }
    // Only now, since the text printer still writes through the report; and before Finish, so that
    // nothing more reaches the console after it.
    report.Unregister();
    console.Finish();
    // True when no metrics file was asked for, so a run without --prometheus is not held to have
    // failed.
    const bool bMetricsWritten =
        options.prometheusPath.empty() ||
        WrotePrometheus(options, record, listed, bBaseline ? &comparison : nullptr, took.count());
    // A check leaves here with its own statuses, where 1 means WARNING and 2 CRITICAL, not those
    // of SearchExitStatus.
    if (options.bCheck) {
        return PrintCheck(options, record, listed, bBaseline ? &comparison : nullptr, took.count(),
                          bMetricsWritten);
    }

    // A metrics file that could not be written counts like lost output: the status is 2 even if
    // devices answered and the report arrived.
    const int nExit =
        SearchExitStatus({ReachedStandardOutput(console.WriteErrno()) && bMetricsWritten,
                          record.Errors(), listed.size(), bBaseline ? &comparison : nullptr});
    // Against a baseline, status 1 means differences and not silence, so the hint is left out
    // there. With --verbose the user has already seen where the requests went.
    if (nExit == kExitNoneFound && !bBaseline && format == OutputFormat::Text &&
        !options.bVerbose) {
        HintNothingAnswered();
    }
    return nExit;
}

int RunWatch(FindCommandLine& options, const std::vector<Device>& baseline, bool bUtf8) {
    // Both calls come before the first output and the first search, so that an early Ctrl+C or a
    // closed pipe is handled by the watch's own path.
    platform::CatchStopRequests();
    platform::ReportClosedPipeAsError();
    // The listening time is the round's whole length, so there is no pause between rounds: --watch
    // 10 listens for 10,000 ms each time.
    options.search.nListenMs = options.nWatchSeconds * 1000;
    options.search.pfnStop = WatchOver;
    options.search.bEveryDevice = true;
    theDeviceInfo.m_nVerbosity = options.bVerbose ? 1 : 0;
    const OutputFormat format = FormatOf(options);
    // A reader gone (a full disk, a closed pipe) ends the watch, which would else go on
    // unheard: each line is flushed and checked, and between lines the output is watched.
    const std::unique_ptr<Printer> pPrinter =
        MakePrinter(format, kStandardOutput, kStandardError, bUtf8, options.site);
    DeviceWatch watch;
    // Done before the first round, so that the baseline's devices are what that round is compared
    // with.
    watch.StartFrom(baseline);
    const bool bUtc = format == OutputFormat::Json;
    // Declared before the session, which keeps a pointer to it, so it is destroyed later. It stays
    // empty without --prometheus, and the session then gets null.
    std::optional<PrometheusFile> metrics;
    if (!options.prometheusPath.empty()) {
        metrics.emplace(options.prometheusPath, options.site);
    }
    WatchSession session(
        watch,
        {pPrinter.get(),
         [bUtc] { return WatchTime(static_cast<long long>(std::time(nullptr)), bUtc); },
         [] { return ReachedStandardOutput(0); }, ReaderHasGone, metrics ? &*metrics : nullptr,
         [](const std::string& text) { std::fprintf(stderr, "%s: %s\n", kName, text.c_str()); }});
    session.StartWith(baseline);
    // No mirror here: messages of the search reach the session as its sink, and no console report
    // is kept.
    RegisteredReport report(nullptr, &session);
    SayWatchStarts(options);
    pPrinter->PrintWatchStart();
    // If even the start could not be written, there is nobody to report to, and the watch ends
    // with status 2 before any search.
    if (!ReachedStandardOutput(0)) {
        return WatchExitStatus(false);
    }
    // Set only for the loop, so WatchOver can ask the session whether its reader has gone, also in
    // the middle of a search.
    g_pWatchSession = &session;
    while (!WatchOver()) {
        const auto start = std::chrono::steady_clock::now();
        theDeviceInfo.SearchDevices(&options.search);
        // Without this test, a round stopped after a second would count every device not yet heard
        // as silent for a whole round.
        if (WatchOver()) {
            break;  // a round cut short says nothing of the devices it did not hear
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        session.EndRound(took.count());
    }
    // The session is a local object, so the global pointer must not outlast this function.
    g_pWatchSession = nullptr;
    // A stop request alone gives 0; a reader that has gone gives 2, even if a stop request came as
    // well.
    return WatchExitStatus(!session.ReaderGone());
}
