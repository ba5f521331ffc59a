// The command lines of morva-find and morva-finder, each read by a table: a row is one
// option with its names, its value's name, its help and the function that takes it. The
// rows both programs share (the search's options, --help and --version) and the table's
// machinery (the parsing loop, the usage lines and the help text) are here; each program
// keeps its own rows beside itself (tools/morva-find/FindOptions.h, app/FinderOptions.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "discovery/SearchOptions.h"

// What a command line asks of every program; a program's own options extend it.
struct CommandLine {
    bool bHelp = false;
    bool bVersion = false;
    bool bSearchOptions = false;  // a search option was given: the options need completing
    bool bWaitGiven = false;      // --wait was given
    SearchOptions search;
};

struct OptionRow {
    const char* pszName;   // the long name, without "--"
    char cShort;           // the one-letter name, or 0
    const char* pszValue;  // the value's name in the help, or null for a switch
    const char* pszHelp;   // the help text, its lines separated by "\n"
    const char* pszHelpGerman;
    int nGroup;        // rows of one group (not 0) exclude each other: [--a | --b]
    bool bRepeatable;  // "[--target SPEC]..."
    bool bInfo;        // --help and --version: a usage line of their own
    // Takes the option with its value (null for a switch) into the program's command
    // line (its own rows' functions know its type). False, with a message that names the
    // option, its value and what is wrong, when it is refused.
    bool (*pfnTake)(const char* pszValue, CommandLine& line, std::string& message);
};

// A program's command line: its name and texts, and its own rows, which come before the
// shared ones in the help.
struct ProgramOptions {
    const char* pszName;
    const char* pszDescription;  // after the usage lines
    const char* pszDescriptionGerman;
    const char* pszAfter;  // after the option lines
    const char* pszAfterGerman;
    std::span<const OptionRow> ownRows;
    // Checks the whole line once every option is taken (what no single option can see);
    // null: nothing more to check. False, with the message, refuses the line.
    bool (*pfnCheck)(CommandLine& line, std::string& message) = nullptr;
};

// The rows every program takes: --target, --interface, --wait, --repeat, --rate, --help
// and --version.
std::span<const OptionRow> SharedOptionRows();
// A program's rows in the order of its help: its own, then the shared ones.
std::vector<const OptionRow*> RowsOf(const ProgramOptions& program);

enum class ParseResult {
    Run,      // go on with the search or the window
    Help,     // the help was asked for
    Version,  // the version was asked for
    Refused,  // the message says why
};

// Reads argv by the program's rows. A refusal of the command line's form (an unknown
// option, a missing value, an argument that is no option) sets bShowUsage.
ParseResult ParseCommandLine(const ProgramOptions& program, int argc, char** argv,
                             CommandLine& line, std::string& message, bool& bShowUsage);

// The usage lines ("Usage: morva-find [--json | --csv] ...") and the help text of a
// program: the usage lines, a description, the option lines and what follows them. These,
// and every refusal, are in the program's language (common/ProgramText.h).
std::string UsageLines(const ProgramOptions& program);
std::string HelpText(const ProgramOptions& program);

// For the functions that take an option: "--wait '0,5': give seconds ..." for every
// refusal, so the user sees which argument it was.
// The line after a refusal of the command line's form: "Try 'morva-find --help'."
std::string TryHelpLine(const char* pszProgram);
std::string Refusal(const char* pszOption, const std::string& value, const std::string& reason);
// A whole number from nMin to nMax, in decimal digits only.
bool ParseCount(const char* pszText, uint32_t nMin, uint32_t nMax, uint32_t& nValue);

// Once the command line is read (and after WSAStartup): looks up the host names and the
// interface. False, with the message, when one cannot be used.
bool CompleteSearchOptions(SearchOptions& options, std::string& message);
