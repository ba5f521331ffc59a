// morva-find: one device search from a terminal or a script, with the finder's own code.
//
// Exit status (ExitStatus.h): 0 when devices answered and the search ended by its time
// rule, 1 when none answered, 2 when the search ended with an error, the report could not
// be written, or the command line was wrong. With --baseline: 0 when nothing differs from
// it, 1 when something does, 2 for trouble.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "BaselineReader.h"
#include "ExitStatus.h"
#include "FindOptions.h"
#include "FindRun.h"
#include "common/AppGlobals.h"
#include "platform/net/WinSock.h"
#include "platform/os/Console.h"
#include "platform/os/NamedFile.h"
#include "platform/os/RunningMarker.h"
#include "platform/os/UserLanguage.h"

namespace {

constexpr char kName[] = "morva-find";
// A list of the most devices a search lists, as --json writes it, takes under 30 MB even
// with long names; a baseline larger than this is no such list (/dev/zero, say).
constexpr size_t kMostBaselineBytes = 128u * 1024 * 1024;

int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
    return kExitTrouble;
}

// --help and --version: 0 when the text reached standard output, else 2 with a line
// saying why, as `ls --help` into a full disk does.
int Answered(const std::string& text, const char* pszWhat) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 &&
        std::ferror(stdout) == 0) {
        return kExitFound;
    }
    return Refuse(std::string("cannot write ") + pszWhat +
                  " to standard output: " + std::strerror(errno));
}

// Returns -1 to go on with the search, else the exit status.
int ParseOptions(int argc, char** argv, FindCommandLine& line) {
    std::string message;
    bool bShowUsage = false;
    switch (ParseCommandLine(MorvaFindOptions(), argc, argv, line, message, bShowUsage)) {
        case ParseResult::Help:
            return Answered(HelpText(MorvaFindOptions()), "the help");
        case ParseResult::Version:
            return Answered("morva-find version " MORVA_VERSION "\n", "the version");
        case ParseResult::Refused:
            Refuse(message);
            if (bShowUsage) {
                std::fprintf(stderr, "Try '%s --help'.\n", kName);
            }
            return kExitTrouble;
        case ParseResult::Run:
            break;
    }
    return -1;
}

// Names and the interface are looked up, and the baseline read, before anything is sent.
// Returns -1 when all is ready, else the exit status.
int Prepare(FindCommandLine& options, std::vector<Device>& baseline) {
    if (std::string message; !CompleteSearchOptions(options.search, message)) {
        return Refuse(message);
    }
    if (!options.baselinePath.empty()) {
        std::string bytes;
        std::string reason;
        if (!platform::ReadNamedFile(options.baselinePath.c_str(), kMostBaselineBytes, bytes,
                                     reason) ||
            !ReadBaseline(bytes, baseline, reason)) {
            return Refuse("--baseline '" + options.baselinePath + "': " + reason);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::OpenClosedStandardStreams()) {
        std::fprintf(stderr, "%s: standard output is closed: the report has nowhere to go\n",
                     kName);
        return kExitTrouble;
    }
    FindCommandLine options;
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
        return kExitTrouble;
    }
    int nExit = kExitTrouble;
    // The library's containers are the only code that throws: memory they could not get
    // (a baseline beyond what this computer holds) ends the program with one line, not
    // with an abort.
    try {
        std::vector<Device> baseline;
        nExit = Prepare(options, baseline);
        if (nExit < 0) {
            std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s",
                          UserInterfaceIsGerman() ? "de-DE" : "en-US");
            nExit = options.nWatchSeconds > 0 ? RunWatch(options, baseline, bUtf8)
                                              : RunSearch(options, baseline, bUtf8);
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: not enough memory%s\n", kName,
                     options.baselinePath.empty() ? "" : " for the --baseline file");
        nExit = kExitTrouble;
    }
    ws::WSACleanup();
    return nExit;
}
