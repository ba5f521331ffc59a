// morva-find: one device search from a terminal or a script, with the finder's own code.
//
// Exit status: 0 when devices answered and the search ended by its time rule, 1 when
// none answered, 2 when the search ended with an error, the report could not be written,
// or the command line was wrong.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ConsoleReport.h"
#include "JsonReport.h"
#include "common/AppGlobals.h"
#include "discovery/DeviceInfo.h"
#include "platform/Console.h"
#include "platform/UserLanguage.h"
#include "platform/WinSock.h"
#include "report/ReportWindow.h"

namespace {

constexpr int kExitFound = 0;
constexpr int kExitNoneFound = 1;
constexpr int kExitError = 2;

constexpr char kUsage[] =
    "Usage: morva-find [--json] [--verbose]\n"
    "       morva-find --help | --version\n"
    "Finds the morva devices on the computer's IPv4 networks: broadcasts \"*IDN?\" to UDP\n"
    "port 9959 on every interface and reports every device that answers.\n"
    "\n"
    "  -j, --json      print one JSON object with the devices, and the search's errors,\n"
    "                  warnings and verbose lines, instead of the report\n"
    "  -v, --verbose   also report every address the request was sent to\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n"
    "\n"
    "Exit status: 0 devices answered, 1 no device answered, 2 the search failed, the\n"
    "report could not be written, or the command line was wrong.\n";

constexpr char kName[] = "morva-find";

struct Options {
    bool bJson = false;
    bool bVerbose = false;
};

// Returns -1 to go on with the search, else the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
    static const option kLongOptions[] = {{"json", no_argument, nullptr, 'j'},
                                          {"verbose", no_argument, nullptr, 'v'},
                                          {"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, 'V'},
                                          {nullptr, 0, nullptr, 0}};
    opterr = 0;  // the messages below name the program, not the path it was started by
    int nOption;
    while ((nOption = getopt_long(argc, argv, ":jvhV", kLongOptions, nullptr)) != -1) {
        switch (nOption) {
            case 'j':
                options.bJson = true;
                break;
            case 'v':
                options.bVerbose = true;
                break;
            case 'h':
                std::fputs(kUsage, stdout);
                return kExitFound;
            case 'V':
                std::puts("morva-find " MORVA_VERSION);
                return kExitFound;
            default:
                std::fprintf(stderr, "%s: unknown option '%s'\n", kName, argv[optind - 1]);
                std::fputs(kUsage, stderr);
                return kExitError;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "%s: unexpected argument '%s'\n", kName, argv[optind]);
        std::fputs(kUsage, stderr);
        return kExitError;
    }
    return -1;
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
    // JSON is always UTF-8; the locale only decides how the report is printed.
    const bool bUtf8 = options.bJson || platform::OutputIsUtf8();

    ws::WSADATA data{};
    if (ws::WSAStartup(0x0202, &data) != 0) {
        std::fprintf(stderr, "%s: WSAStartup() failed.\n", kName);
        return kExitError;
    }
    std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s",
                  UserInterfaceIsGerman() ? "de-DE" : "en-US");

    ConsoleReport console(options.bJson ? nullptr : stdout, bUtf8);
    CReportWindow report;
    report.m_pszTitle = "morva-find version " MORVA_VERSION;
    report.m_pszBuildDate = __DATE__;
    report.m_pszBuildTime = __TIME__;
    report.m_pszLanguageTag = g_AppGlobals.szLanguageTag;
    report.m_pMirror = &console;
    g_AppGlobals.pReportWindow = &report;

    theDeviceInfo.m_nVerbosity = options.bVerbose ? 1 : 0;
    theDeviceInfo.SearchDevices();

    g_AppGlobals.pReportWindow = nullptr;
    report.m_pMirror = nullptr;
    console.Finish();
    ws::WSACleanup();

    if (options.bJson) {
        std::puts(
            DevicesAsJson(theDeviceInfo, report.m_nErrors, report.m_nWarnings, console.Messages())
                .c_str());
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
        if (!options.bJson && !options.bVerbose) {
            std::fprintf(stderr,
                         "%s: no device answered; --verbose shows where the requests went.\n",
                         kName);
        }
        return kExitNoneFound;
    }
    return kExitFound;
}
