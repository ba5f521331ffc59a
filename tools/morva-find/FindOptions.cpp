#include "FindOptions.h"

namespace {

// The rows below are read only into a FindCommandLine (MorvaFindOptions says so).
FindCommandLine& Own(CommandLine& line) {
    return static_cast<FindCommandLine&>(line);
}

constexpr char kJsonWithCsv[] =
    "--json and --csv cannot be used together: each is the whole output";

bool TakeJson(const char* /*pszValue*/, CommandLine& line, std::string& message) {
    if (Own(line).bCsv) {
        message = kJsonWithCsv;
        return false;
    }
    Own(line).bJson = true;
    return true;
}

bool TakeCsv(const char* /*pszValue*/, CommandLine& line, std::string& message) {
    if (Own(line).bJson) {
        message = kJsonWithCsv;
        return false;
    }
    Own(line).bCsv = true;
    return true;
}

bool TakeVerbose(const char* /*pszValue*/, CommandLine& line, std::string& /*message*/) {
    Own(line).bVerbose = true;
    return true;
}

constexpr char kWatchWithCheckWeb[] =
    "--watch and --check-web cannot be used together: a watch reports devices as they come "
    "and go, not their web pages";

bool TakeCheckWeb(const char* /*pszValue*/, CommandLine& line, std::string& message) {
    if (Own(line).nWatchSeconds > 0) {
        message = kWatchWithCheckWeb;
        return false;
    }
    Own(line).bCheckWeb = true;
    return true;
}

bool TakeBaseline(const char* pszValue, CommandLine& line, std::string& message) {
    if (*pszValue == '\0') {
        message = Refusal("baseline", pszValue, "give the file to compare with");
        return false;
    }
    Own(line).baselinePath = pszValue;
    return true;
}

bool TakeWatch(const char* pszValue, CommandLine& line, std::string& message) {
    if (Own(line).bCheckWeb) {
        message = kWatchWithCheckWeb;
        return false;
    }

    if (!ParseCount(pszValue, 1, 3600, Own(line).nWatchSeconds)) {
        message = Refusal("watch", pszValue, "give seconds from 1 to 3600");
        return false;
    }
    return true;
}

constexpr char kWatchWithWait[] =
    "--watch and --wait cannot be used together: each round of a watch listens until the "
    "next, so no quiet period ends it";

// What holds of the whole line, whatever the order of its options.
bool CheckWholeLine(CommandLine& line, std::string& message) {
    if (Own(line).nWatchSeconds > 0 && line.bWaitGiven) {
        message = kWatchWithWait;
        return false;
    }
    return true;
}

// In the order of the help, before the search options.
constexpr OptionRow kRows[] = {
    {"json", 'j', nullptr,
     "print one JSON object with the devices, and the search's\n"
     "errors, warnings and verbose lines, instead of the report",
     1, false, false, TakeJson},
    {"csv", 0, nullptr,
     "print one CSV row per device, after a header row, instead\n"
     "of the report",
     1, false, false, TakeCsv},
    {"verbose", 'v', nullptr,
     "also report every address the request was sent to,\n"
     "and where each device was heard",
     0, false, false, TakeVerbose},
    {"check-web", 0, nullptr,
     "after the search, try a connection to each listed\n"
     "device's web page (TCP port 80), all at once, 2 s at most",
     0, false, false, TakeCheckWeb},
    {"baseline", 0, "FILE",
     "compare the devices with a saved list, an earlier --json\n"
     "or --csv output (perhaps edited; a label column names a\n"
     "device): exit status 0 the same, 1 differences",
     0, false, false, TakeBaseline},
    {"watch", 0, "SECONDS",
     "search again every SECONDS (1 to 3600) until Ctrl+C, and\n"
     "print each device that appeared, is gone, moved or changed",
     0, false, false, TakeWatch},
};

const ProgramOptions kProgram = {
    "morva-find",
    "Finds the morva devices on the computer's IPv4 networks: broadcasts \"*IDN?\" to UDP\n"
    "port 9959 on every interface and reports every device that answers; with --target,\n"
    "asks the given addresses instead, also behind routers.\n",
    "Exit status: 0 devices answered, 1 no device answered, 2 the search failed, the\n"
    "report could not be written, or the command line was wrong; with --baseline 0 no\n"
    "difference, 1 differences, 2 trouble.\n",
    kRows,
    CheckWholeLine,
};

}  // namespace

const ProgramOptions& MorvaFindOptions() {
    return kProgram;
}
