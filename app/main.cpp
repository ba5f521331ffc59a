// morva-finder: the window program. Everything it does happens in the application
// object's InitInstance; this only puts the toolkit in place first.
//
// It answers --help and --version without opening its window (on Windows, started without
// a console, in a message box). It
// takes morva-find's search options too (a shortcut or a desktop entry can carry them);
// an option it cannot use ends it with status 2 and a message, before any window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "FinderApp.h"
#include "FinderOptions.h"
#include "common/AppGlobals.h"
#include "common/ProgramText.h"
#include "discovery/CommandLine.h"
#include "platform/net/WinSock.h"
#include "platform/os/Console.h"
#include "platform/os/RunningMarker.h"
#include "platform/os/UserLanguage.h"
#include "platform/ui/UserInterface.h"
#include "res/resource.h"

namespace {

constexpr int kExitWrongCommandLine = 2;

// The command line, for every search of the window.
CommandLine g_commandLine;

// Said where the user sees it, also when a desktop entry or shortcut started the program.
int Refuse(const std::string& message) {
    platform::TellWhyNotStarted(ProgramText("morva-finder could not start with this command line:",
                                            "morva-finder konnte mit dieser Befehlszeile nicht "
                                            "starten:"),
                                ("morva-finder: " + message + "\n").c_str());
    return kExitWrongCommandLine;
}

// --help and --version: 0 when the text reached the user, else 2 with a line saying why.
int Answered(const char* pszText, const char* pszWhat) {
    if (platform::PrintForUser(pszText, false)) {
        return 0;
    }
    std::fprintf(stderr,
                 ProgramInGerman() ? "morva-finder: kann %s nicht auf die Standardausgabe "
                                     "schreiben: %s\n"
                                   : "morva-finder: cannot write %s to standard output: %s\n",
                 pszWhat, std::strerror(errno));
    return kExitWrongCommandLine;
}

// Returns -1 to go on and open the window, else the exit status.
int ParseOptions(int argc, char** argv) {
    std::string message;
    bool bShowUsage = false;
    switch (
        ParseCommandLine(MorvaFinderOptions(), argc, argv, g_commandLine, message, bShowUsage)) {
        case ParseResult::Help:
            return Answered(HelpText(MorvaFinderOptions()).c_str(),
                            ProgramText("the help", "die Hilfe"));
        case ParseResult::Version:
            return Answered("morva-finder version " MORVA_VERSION "\n",
                            ProgramText("the version", "die Version"));
        case ParseResult::Refused:
            return Refuse(message);
        case ParseResult::Run:
            break;
    }
    if (!g_commandLine.bSearchOptions) {
        return -1;  // the plain search
    }
    ws::WSADATA data{};
    const bool bStarted = ws::WSAStartup(0x0202, &data) == 0;
    const bool bComplete = bStarted && CompleteSearchOptions(g_commandLine.search, message);
    if (bStarted) {
        ws::WSACleanup();
    }
    if (!bComplete) {
        return Refuse(bStarted ? message
                               : ProgramText("WSAStartup() failed", "WSAStartup() schlug fehl"));
    }
    theApp.m_pSearchOptions = &g_commandLine.search;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // What it says of its command line is in the user's language; the application sets
    // the tag again from its resources when it starts.
    std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s",
                  UserInterfaceIsGerman() ? "de-DE" : "en-US");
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
    const platform::RunningMarker running;
    theApp.InitInstance();
    return theApp.m_nExitCode;
}
