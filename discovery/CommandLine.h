// The command lines of morva-find and morva-finder, from one table: each row is one
// option with its names, its value's name, its help and the function that takes it. The
// parsing loop, the usage lines and the help text of both programs come from the table.
#pragma once

#include <span>
#include <string>

#include "discovery/SearchOptions.h"

// The programs that take options; a row names those that take it.
enum ProgramBit : unsigned {
    kMorvaFind = 1,
    kMorvaFinder = 2,
};

// What a command line asks.
struct CommandLine {
    bool bJson = false;
    bool bCsv = false;
    bool bVerbose = false;
    bool bCheckWeb = false;      // after the search, try each device's web page (port 80)
    std::string baselinePath;    // --baseline: the saved list to compare with, or empty
    uint32_t nWatchSeconds = 0;  // --watch: a round every this many seconds; 0: one search
    bool bHelp = false;
    bool bVersion = false;
    bool bSearchOptions = false;  // a search option was given: the options need completing
    SearchOptions search;
};

struct OptionRow {
    const char* pszName;   // the long name, without "--"
    char cShort;           // the one-letter name, or 0
    const char* pszValue;  // the value's name in the help, or null for a switch
    const char* pszHelp;   // the help text, its lines separated by "\n"
    int nGroup;            // rows of one group (not 0) exclude each other: [--a | --b]
    bool bRepeatable;      // "[--target SPEC]..."
    bool bInfo;            // --help and --version: a usage line of their own
    unsigned programs;     // ProgramBit values
    // Takes the option with its value (null for a switch). False, with a message that
    // names the option, its value and what is wrong, when it is refused.
    bool (*pfnTake)(const char* pszValue, CommandLine& line, std::string& message);
};

std::span<const OptionRow> OptionTable();
// The row of a long name, or null.
const OptionRow* FindOption(const char* pszName);

enum class ParseResult {
    Run,      // go on with the search or the window
    Help,     // the help was asked for
    Version,  // the version was asked for
    Refused,  // the message says why
};

// Reads argv by the table's rows for the program. A refusal of the command line's form
// (an unknown option, a missing value, an argument that is no option) sets bShowUsage.
ParseResult ParseCommandLine(ProgramBit program, int argc, char** argv, CommandLine& line,
                             std::string& message, bool& bShowUsage);

// The usage lines ("Usage: morva-find [--json | --csv] ...") and the help text of a
// program: the usage lines, a description, the option lines and what follows them.
std::string UsageLines(ProgramBit program);
std::string HelpText(ProgramBit program);

// Once the command line is read (and after WSAStartup): looks up the host names and the
// interface. False, with the message, when one cannot be used.
bool CompleteSearchOptions(SearchOptions& options, std::string& message);
