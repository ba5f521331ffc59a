// The search options on a command line, as morva-find and morva-finder both take them.
#pragma once

#include <getopt.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "discovery/SearchOptions.h"

// The getopt_long values of the search options, above every one-letter option.
enum SearchOptionCode : int {
    kOptionTarget = 0x100,
    kOptionInterface,
    kOptionWait,
    kOptionRepeat,
    kOptionRate,
};

// A program's long options followed by the search's, ended as getopt_long wants.
std::vector<option> LongOptionsWithSearch(std::initializer_list<option> own);

// Takes the value of a search option that getopt_long returned. False, with a message
// that names the option, its value and what is wrong, when the value is refused.
bool TakeSearchOption(int nOption, const char* pszValue, SearchOptions& options,
                      std::string& message);

// Once the command line is read (and after WSAStartup): looks up the host names and the
// interface. False, with the message, when one cannot be used.
bool CompleteSearchOptions(SearchOptions& options, std::string& message);

// The help text's lines for the search options.
extern const char kSearchOptionsHelp[];
