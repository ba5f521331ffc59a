// morva-find: one device search from a terminal or a script, with the finder's own code.
//
// Exit status: 0 when devices answered and the search ended by its time rule, 1 when
// none answered, 2 when the search ended with an error, the report could not be written,
// or the command line was wrong. With --baseline: 0 when nothing differs from it, 1 when
// something does, 2 for trouble.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Baseline.h"
#include "ConsoleReport.h"
#include "CsvReport.h"
#include "JsonReport.h"
#include "ProgressLine.h"
#include "Watch.h"
#include "WebCheck.h"
#include "common/AppGlobals.h"
#include "discovery/CommandLine.h"
#include "discovery/DeviceInfo.h"
#include "discovery/DeviceListing.h"
#include "platform/net/WinSock.h"
#include "platform/os/Console.h"
#include "platform/os/NamedFile.h"
#include "platform/os/RunningMarker.h"
#include "platform/os/StopRequest.h"
#include "platform/os/UserLanguage.h"
#include "platform/text/Cp1252.h"
#include "report/ReportWindow.h"

namespace {

constexpr int kExitFound = 0;
constexpr int kExitSame = 0;       // with --baseline
constexpr int kExitDifferent = 1;  // with --baseline
constexpr int kExitNoneFound = 1;
constexpr int kExitError = 2;
// A list of the most devices a search lists, as --json writes it, takes under 30 MB even
// with long names; a baseline larger than this is no such list (/dev/zero, say).
constexpr size_t kMostBaselineBytes = 128u * 1024 * 1024;

constexpr char kName[] = "morva-find";

int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
    return kExitError;
}

// Returns -1 to go on with the search, else the exit status.
int ParseOptions(int argc, char** argv, CommandLine& line) {
    std::string message;
    bool bShowUsage = false;
    switch (ParseCommandLine(kMorvaFind, argc, argv, line, message, bShowUsage)) {
        case ParseResult::Help:
            std::fputs(HelpText(kMorvaFind).c_str(), stdout);
            return kExitFound;
        case ParseResult::Version:
            std::puts("morva-find " MORVA_VERSION);
            return kExitFound;
        case ParseResult::Refused:
            Refuse(message);
            if (bShowUsage) {
                std::fprintf(stderr, "Try '%s --help'.\n", kName);
            }
            return kExitError;
        case ParseResult::Run:
            break;
    }
    return -1;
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

ProgressLine* g_pProgress = nullptr;

void ShowProgress(uint32_t nAsked, uint32_t nTotal, int nFound) {
    g_pProgress->Show(nAsked, nTotal, nFound);
}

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

}  // namespace

// --watch: search rounds until Ctrl+C or SIGTERM, each round's events and messages as
// lines, every line flushed at once for a program that reads the pipe. The round being
// listened to when the stop comes ends at once; its events are not told.
int RunWatch(CommandLine& options, const std::vector<BaselineDevice>& baseline, bool bUtf8,
             ConsoleReport& console) {
    platform::CatchStopRequests();
    options.search.nListenMs = options.nWatchSeconds * 1000;
    options.search.pfnStop = platform::StopRequested;
    options.search.pfnProgress = nullptr;
    const WatchFormat format = options.bJson  ? WatchFormat::Json
                               : options.bCsv ? WatchFormat::Csv
                                              : WatchFormat::Text;
    // Text lines are the report's Windows-1252, JSON and CSV lines UTF-8 already. A
    // reader gone (a full disk, a closed pipe) ends the watch, which would else go on
    // unheard.
    const auto print = [&](const std::string& line) {
        const std::string shown = format == WatchFormat::Text && bUtf8 ? Cp1252ToUtf8(line) : line;
        std::fputs((shown + (format == WatchFormat::Csv ? "\r\n" : "\n")).c_str(), stdout);
        return ReachedStandardOutput(0);
    };
    if (format == WatchFormat::Csv && !print(WatchCsvHeader())) {
        return kExitError;
    }
    DeviceWatch watch;
    watch.StartFrom(baseline);
    while (!platform::StopRequested()) {
        console.ClearMessages();
        theDeviceInfo.SearchDevices(&options.search);
        if (platform::StopRequested()) {
            break;
        }
        const std::string time =
            WatchTime(static_cast<long long>(std::time(nullptr)), format == WatchFormat::Json);
        for (const ReportMessage& message : console.Messages()) {
            if (message.kind == "error" || message.kind == "warning") {
                if (!print(WatchMessageLine(format, time, message.kind, message.text))) {
                    return kExitError;
                }
            }
        }
        for (const WatchEvent& event : watch.Round(ListedDevices(theDeviceInfo, true))) {
            if (!print(WatchLine(format, time, event))) {
                return kExitError;
            }
        }
    }
    return kExitFound;
}

int main(int argc, char** argv) {
    if (!platform::OpenClosedStandardStreams()) {
        std::fprintf(stderr, "%s: standard output is closed: the report has nowhere to go\n",
                     kName);
        return kExitError;
    }
    CommandLine options;
    if (const int nExit = ParseOptions(argc, argv, options); nExit >= 0) {
        return nExit;
    }
    const platform::RunningMarker running;
    // JSON and CSV are always UTF-8; the locale only decides how the report is printed.
    const bool bScript = options.bJson || options.bCsv;
    const bool bUtf8 = bScript || platform::OutputIsUtf8();
    if (bScript) {
        platform::UseBinaryOutput();  // CSV rows end in CR LF of their own
    }

    ws::WSADATA data{};
    if (ws::WSAStartup(0x0202, &data) != 0) {
        std::fprintf(stderr, "%s: WSAStartup() failed.\n", kName);
        return kExitError;
    }
    // Names and the interface are looked up, and the baseline read, before anything is
    // sent.
    if (std::string message; !CompleteSearchOptions(options.search, message)) {
        ws::WSACleanup();
        return Refuse(message);
    }
    std::vector<BaselineDevice> baseline;
    if (!options.baselinePath.empty()) {
        std::string bytes;
        std::string reason;
        if (!platform::ReadNamedFile(options.baselinePath.c_str(), kMostBaselineBytes, bytes,
                                     reason) ||
            !ReadBaseline(bytes, baseline, reason)) {
            ws::WSACleanup();
            return Refuse("--baseline '" + options.baselinePath + "': " + reason);
        }
    }
    std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s",
                  UserInterfaceIsGerman() ? "de-DE" : "en-US");

    const bool bWatch = options.nWatchSeconds > 0;
    ConsoleReport console(bScript || bWatch ? nullptr : stdout, bUtf8);
    ProgressLine progress(stderr);
    g_pProgress = &progress;
    console.ShareTerminalWith(&progress);
    options.search.pfnProgress = ShowProgress;
    // Every device that answers, not the window's 40.
    options.search.bEveryDevice = true;
    CReportWindow report;
    report.m_pszTitle = "morva-find version " MORVA_VERSION;
    report.m_pszBuildDate = __DATE__;
    report.m_pszBuildTime = __TIME__;
    report.m_pszLanguageTag = g_AppGlobals.szLanguageTag;
    report.m_pMirror = &console;
    g_AppGlobals.pReportWindow = &report;

    theDeviceInfo.m_nVerbosity = options.bVerbose ? 1 : 0;
    if (bWatch) {
        const int nExit = RunWatch(options, baseline, bUtf8, console);
        g_AppGlobals.pReportWindow = nullptr;
        report.m_pMirror = nullptr;
        ws::WSACleanup();
        return nExit;
    }
    theDeviceInfo.SearchDevices(&options.search);
    const std::vector<ListedDevice> devices = ListedDevices(theDeviceInfo, true);
    progress.Clear();
    // Into the report, after the search's own lines; nothing to check without devices.
    std::vector<ws::TcpAnswer> web;
    if (options.bCheckWeb && !devices.empty()) {
        web = CheckWebPages(devices);
        ReportWebPages(devices, web);
    }
    const std::vector<ws::TcpAnswer>* pWeb = options.bCheckWeb ? &web : nullptr;
    const bool bBaseline = !options.baselinePath.empty();
    const BaselineComparison comparison =
        bBaseline ? CompareWithBaseline(devices, baseline) : BaselineComparison{};
    if (bBaseline) {
        ReportBaseline(options.baselinePath.c_str(), devices, comparison);
    }
    const BaselineComparison* pBaseline = bBaseline ? &comparison : nullptr;

    g_AppGlobals.pReportWindow = nullptr;
    report.m_pMirror = nullptr;
    console.Finish();
    ws::WSACleanup();

    const TextSink toStandardOutput = [](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    };
    if (options.bJson) {
        WriteDevicesAsJson(toStandardOutput, devices, theDeviceInfo, report.m_nErrors,
                           report.m_nWarnings, console.Messages(), pWeb, pBaseline);
        std::fputc('\n', stdout);
    } else if (options.bCsv) {
        WriteDevicesAsCsv(toStandardOutput, devices, pWeb, pBaseline);
        // CSV has no place for them: the report's errors and warnings go to standard
        // error, as the hint when nothing answered does.
        for (const ReportMessage& message : console.Messages()) {
            if (message.kind == "error" || message.kind == "warning") {
                const std::string text = bUtf8 ? Cp1252ToUtf8(message.text) : message.text;
                std::fprintf(stderr, "%s: %s\n", kName, text.c_str());
            }
        }
    }
    // Whatever the search found.
    if (!ReachedStandardOutput(console.WriteErrno())) {
        return kExitError;
    }
    if (console.SawError()) {
        return kExitError;
    }
    // Against a baseline the status says whether anything differs, as diff's does.
    if (bBaseline) {
        return comparison.Differs() ? kExitDifferent : kExitSame;
    }
    if (devices.empty()) {
        if (!bScript && !options.bVerbose) {
            std::fprintf(stderr,
                         "%s: no device answered; --verbose shows where the requests went (%s); "
                         "a firewall must let in UDP from port 9959; --target asks devices on "
                         "other networks.\n",
                         kName, AskedText(theDeviceInfo.m_asked).c_str());
        }
        return kExitNoneFound;
    }
    return kExitFound;
}
