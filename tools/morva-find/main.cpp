// morva-find: one device search from a terminal or a script, with the finder's own code.
//
// Exit status: 0 when devices answered and the search ended by its time rule, 1 when
// none answered, 2 when the search ended with an error, the report could not be written,
// or the command line was wrong.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ConsoleReport.h"
#include "CsvReport.h"
#include "JsonReport.h"
#include "ProgressLine.h"
#include "common/AppGlobals.h"
#include "discovery/DeviceInfo.h"
#include "discovery/SearchArguments.h"
#include "platform/Console.h"
#include "platform/UserLanguage.h"
#include "platform/WinSock.h"
#include "report/ReportWindow.h"

namespace {

constexpr int kExitFound = 0;
constexpr int kExitNoneFound = 1;
constexpr int kExitError = 2;

constexpr char kUsageHead[] =
    "Usage: morva-find [--json | --csv] [--verbose] [--target SPEC]... [--interface NAME]\n"
    "                  [--wait SECONDS] [--repeat N] [--rate N]\n"
    "       morva-find --help | --version\n"
    "Finds the morva devices on the computer's IPv4 networks: broadcasts \"*IDN?\" to UDP\n"
    "port 9959 on every interface and reports every device that answers; with --target,\n"
    "asks the given addresses instead, also behind routers.\n"
    "\n"
    "  -j, --json           print one JSON object with the devices, and the search's\n"
    "                       errors, warnings and verbose lines, instead of the report\n"
    "      --csv            print one CSV row per device, after a header row, instead\n"
    "                       of the report\n"
    "  -v, --verbose        also report every address the request was sent to\n";
constexpr char kUsageTail[] =
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Exit status: 0 devices answered, 1 no device answered, 2 the search failed, the\n"
    "report could not be written, or the command line was wrong.\n";

constexpr char kName[] = "morva-find";

constexpr int kOptionCsv = 0x200;

struct Options {
    bool bJson = false;
    bool bCsv = false;
    bool bVerbose = false;
    SearchOptions search;
};

void PrintUsage(FILE* pOut) {
    std::fputs(kUsageHead, pOut);
    std::fputs(kSearchOptionsHelp, pOut);
    std::fputs(kUsageTail, pOut);
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
    return kExitError;
}

// Returns -1 to go on with the search, else the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
    const std::vector<option> longOptions =
        LongOptionsWithSearch({{"json", no_argument, nullptr, 'j'},
                               {"csv", no_argument, nullptr, kOptionCsv},
                               {"verbose", no_argument, nullptr, 'v'},
                               {"help", no_argument, nullptr, 'h'},
                               {"version", no_argument, nullptr, 'V'}});
    opterr = 0;  // the messages below name the program, not the path it was started by
    int nOption;
    std::string message;
    while ((nOption = getopt_long(argc, argv, ":jvhV", longOptions.data(), nullptr)) != -1) {
        switch (nOption) {
            case 'j':
                options.bJson = true;
                break;
            case kOptionCsv:
                options.bCsv = true;
                break;
            case 'v':
                options.bVerbose = true;
                break;
            case 'h':
                PrintUsage(stdout);
                return kExitFound;
            case 'V':
                std::puts("morva-find " MORVA_VERSION);
                return kExitFound;
            case ':':
                std::fprintf(stderr, "%s: option '%s' needs a value\n", kName, argv[optind - 1]);
                PrintUsage(stderr);
                return kExitError;
            case '?':
                std::fprintf(stderr, "%s: unknown option '%s'\n", kName, argv[optind - 1]);
                PrintUsage(stderr);
                return kExitError;
            default:
                if (!TakeSearchOption(nOption, optarg, options.search, message)) {
                    return Refuse(message);
                }
                break;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "%s: unexpected argument '%s'\n", kName, argv[optind]);
        PrintUsage(stderr);
        return kExitError;
    }
    if (options.bJson && options.bCsv) {
        return Refuse("--json and --csv cannot be used together: each is the whole output");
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

}  // namespace

int main(int argc, char** argv) {
    if (!platform::OpenClosedStandardStreams()) {
        std::fprintf(stderr, "%s: standard output is closed: the report has nowhere to go\n",
                     kName);
        return kExitError;
    }
    Options options;
    if (const int nExit = ParseOptions(argc, argv, options); nExit >= 0) {
        return nExit;
    }
    // JSON and CSV are always UTF-8; the locale only decides how the report is printed.
    const bool bScript = options.bJson || options.bCsv;
    const bool bUtf8 = bScript || platform::OutputIsUtf8();

    ws::WSADATA data{};
    if (ws::WSAStartup(0x0202, &data) != 0) {
        std::fprintf(stderr, "%s: WSAStartup() failed.\n", kName);
        return kExitError;
    }
    // Names and the interface are looked up before anything is sent.
    if (std::string message; !CompleteSearchOptions(options.search, message)) {
        ws::WSACleanup();
        return Refuse(message);
    }
    std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s",
                  UserInterfaceIsGerman() ? "de-DE" : "en-US");

    ConsoleReport console(bScript ? nullptr : stdout, bUtf8);
    ProgressLine progress(stderr);
    g_pProgress = &progress;
    console.ShareTerminalWith(&progress);
    options.search.pfnProgress = ShowProgress;
    CReportWindow report;
    report.m_pszTitle = "morva-find version " MORVA_VERSION;
    report.m_pszBuildDate = __DATE__;
    report.m_pszBuildTime = __TIME__;
    report.m_pszLanguageTag = g_AppGlobals.szLanguageTag;
    report.m_pMirror = &console;
    g_AppGlobals.pReportWindow = &report;

    theDeviceInfo.m_nVerbosity = options.bVerbose ? 1 : 0;
    theDeviceInfo.m_pOptions = &options.search;
    theDeviceInfo.SearchDevices();
    progress.Clear();

    g_AppGlobals.pReportWindow = nullptr;
    report.m_pMirror = nullptr;
    console.Finish();
    ws::WSACleanup();

    if (options.bJson) {
        std::puts(
            DevicesAsJson(theDeviceInfo, report.m_nErrors, report.m_nWarnings, console.Messages())
                .c_str());
    } else if (options.bCsv) {
        std::fputs(DevicesAsCsv(theDeviceInfo).c_str(), stdout);
    }
    // A report that did not reach its reader is a failure, whatever the search found.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int nErrno = console.WriteErrno() != 0 ? console.WriteErrno() : errno;
        std::fprintf(stderr, "%s: cannot write the report to standard output%s%s\n", kName,
                     nErrno != 0 ? ": " : "", nErrno != 0 ? std::strerror(nErrno) : "");
        return kExitError;
    }
    if (console.SawError()) {
        return kExitError;
    }
    if (theDeviceInfo.m_nDevices == 0) {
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
