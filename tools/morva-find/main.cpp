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
#include "Check.h"
#include "ExitStatus.h"
#include "FindOptions.h"
#include "FindRun.h"
#include "common/AppGlobals.h"
#include "common/ProgramText.h"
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

// --check was given: what stops the program is the check's UNKNOWN, on standard output,
// as the monitoring reads it.
bool g_bCheck = false;

int Refuse(const std::string& message) {
    if (g_bCheck) {
        std::fputs(UnknownCheckLine(message).c_str(), stdout);
        return kExitCheckUnknown;
    }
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
    std::string message = ProgramText("cannot write ", "kann ");
    message += pszWhat;
    message += ProgramText(" to standard output: ", " nicht auf die Standardausgabe schreiben: ");
    return Refuse(message + std::strerror(errno));
}

// Returns -1 to go on with the search, else the exit status.
int ParseOptions(int argc, char** argv, FindCommandLine& line) {
    std::string message;
    bool bShowUsage = false;
    switch (ParseCommandLine(MorvaFindOptions(), argc, argv, line, message, bShowUsage)) {
        case ParseResult::Help:
            return Answered(HelpText(MorvaFindOptions()), ProgramText("the help", "die Hilfe"));
        case ParseResult::Version:
            return Answered("morva-find version " MORVA_VERSION "\n",
                            ProgramText("the version", "die Version"));
        case ParseResult::Refused:
            if (g_bCheck) {
                return Refuse(message);
            }
            Refuse(message);
            if (bShowUsage) {
                std::fputs(TryHelpLine(kName).c_str(), stderr);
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
    if (std::string reason;
        !options.prometheusPath.empty() &&
        !platform::CanReplaceNamedFile(options.prometheusPath.c_str(), reason)) {
        return Refuse(
            "--prometheus '" + options.prometheusPath + "': " +
            ProgramText("cannot write in its folder: ", "kann in seinem Ordner nicht schreiben: ") +
            reason);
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
    // Its own texts are in the user's language from the first, and in UTF-8, to which a
    // Windows console is switched before anything is printed.
    std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s",
                  UserInterfaceIsGerman() ? "de-DE" : "en-US");
    const bool bStandardOutput = platform::OpenClosedStandardStreams();
    const bool bTerminalUtf8 = platform::OutputIsUtf8();
    if (!bStandardOutput) {
        std::fprintf(stderr, "%s: %s\n", kName,
                     ProgramText("standard output is closed: the report has nowhere to go",
                                 "die Standardausgabe ist geschlossen: der Bericht kann nirgends "
                                 "hin"));
        return kExitTrouble;
    }
    for (int i = 1; i < argc; ++i) {
        g_bCheck = g_bCheck || std::strcmp(argv[i], "--check") == 0;
    }
    FindCommandLine options;
    if (const int nExit = ParseOptions(argc, argv, options); nExit >= 0) {
        return nExit;
    }
    const platform::RunningMarker running;
    // JSON and CSV are always UTF-8; the locale only decides how the report is printed.
    const bool bScript = options.bJson || options.bCsv;
    const bool bUtf8 = bScript || bTerminalUtf8;
    if (bScript) {
        platform::UseBinaryOutput();  // CSV rows end in CR LF of their own
    }
    ws::WSADATA data{};
    if (ws::WSAStartup(0x0202, &data) != 0) {
        return Refuse(ProgramText("WSAStartup() failed.", "WSAStartup() schlug fehl."));
    }
    int nExit = kExitTrouble;
    // The library's containers are the only code that throws: memory they could not get
    // (a baseline beyond what this computer holds) ends the program with one line, not
    // with an abort.
    try {
        std::vector<Device> baseline;
        nExit = Prepare(options, baseline);
        if (nExit < 0) {
            nExit = options.nWatchSeconds > 0 ? RunWatch(options, baseline, bUtf8)
                                              : RunSearch(options, baseline, bUtf8);
        }
    } catch (const std::bad_alloc&) {
        nExit = Refuse(options.baselinePath.empty()
                           ? ProgramText("not enough memory", "nicht genug Speicher")
                           : ProgramText("not enough memory for the --baseline file",
                                         "nicht genug Speicher für die Datei von --baseline"));
    }
    ws::WSACleanup();
    return nExit;
}
