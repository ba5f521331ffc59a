// morva-finder: the window program. Everything it does happens in the application
// object's InitInstance; this only puts the toolkit in place first.
//
// It answers --help and --version without opening its window (on Windows, started without
// a console, in a message box). It
// takes morva-find's search options too (a shortcut or a desktop entry can carry them);
// an option it cannot use ends it with status 2 and a message, before any window.
#include <cstdio>
#include <string>
#include <vector>

#include "FinderApp.h"
#include "discovery/DeviceInfo.h"
#include "discovery/SearchArguments.h"
#include "platform/Console.h"
#include "platform/UserInterface.h"
#include "platform/WinSock.h"
#include "res/resource.h"

namespace {

constexpr char kUsageHead[] =
    "Usage: morva-finder [--target SPEC]... [--interface NAME] [--wait SECONDS]\n"
    "                    [--repeat N] [--rate N]\n"
    "Opens a window that searches the computer's IPv4 networks for morva devices, lists\n"
    "every device that answers and opens a chosen device's web page in the browser.\n"
    "The options change how the window's searches ask:\n"
    "\n";
constexpr char kUsageTail[] =
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "From a terminal or a script, morva-find runs the same search.\n";

constexpr int kExitWrongCommandLine = 2;

enum : int { kOptionHelp = 0x300, kOptionVersion };

// The search options of the command line, for every search of the window.
SearchOptions g_searchOptions;

int Refuse(const std::string& message) {
    platform::PrintForUser(("morva-finder: " + message + "\n").c_str(), true);
    return kExitWrongCommandLine;
}

// Returns -1 to go on and open the window, else the exit status.
int ParseOptions(int argc, char** argv) {
    const std::vector<option> longOptions =
        LongOptionsWithSearch({{"help", no_argument, nullptr, kOptionHelp},
                               {"version", no_argument, nullptr, kOptionVersion}});
    opterr = 0;
    bool bSearchOptions = false;
    int nOption;
    std::string message;
    while ((nOption = getopt_long(argc, argv, ":", longOptions.data(), nullptr)) != -1) {
        switch (nOption) {
            case kOptionHelp:
                platform::PrintForUser(
                    (std::string(kUsageHead) + kSearchOptionsHelp + kUsageTail).c_str(), false);
                return 0;
            case kOptionVersion:
                platform::PrintForUser("morva-finder version " MORVA_VERSION "\n", false);
                return 0;
            case ':':
                return Refuse(std::string("option '") + argv[optind - 1] + "' needs a value");
            case '?':
                return Refuse(std::string("unknown option '") + argv[optind - 1] + "'");
            default:
                if (!TakeSearchOption(nOption, optarg, g_searchOptions, message)) {
                    return Refuse(message);
                }
                bSearchOptions = true;
                break;
        }
    }
    if (optind < argc) {
        return Refuse(std::string("unexpected argument '") + argv[optind] + "'");
    }
    if (!bSearchOptions) {
        return -1;  // the plain search
    }
    ws::WSADATA data{};
    const bool bStarted = ws::WSAStartup(0x0202, &data) == 0;
    const bool bComplete = bStarted && CompleteSearchOptions(g_searchOptions, message);
    if (bStarted) {
        ws::WSACleanup();
    }
    if (!bComplete) {
        return Refuse(bStarted ? message : "WSAStartup() failed");
    }
    theDeviceInfo.m_pOptions = &g_searchOptions;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int nExit = ParseOptions(argc, argv); nExit >= 0) {
        return nExit;
    }
    RegisterFinderResources();
    if (!platform::StartUserInterface()) {
        platform::PrintForUser(
            (std::string("morva-finder: ") + platform::NoUserInterfaceReason() + "\n").c_str(),
            true);
        return 1;
    }
    theApp.InitInstance();
    return 0;
}
