/*
 * Turns argv into a CommandLine and builds the usage lines and the help from the same table of
 * option rows, so a new row is both parsed and documented. RowsOf joins the program's rows with
 * the shared ones; ParseCommandLine derives getopt_long's tables from them and hands each value to
 * its row's function, which checks and stores it. A refusal comes back as a message for the caller
 * and is not printed here. CompleteSearchOptions is a separate, later step that looks up what
 * parsing only stored.
 */
#include "discovery/CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/ProgramText.h"

std::string Refusal(const char* pszOption, const std::string& value, const std::string& reason) {
    return std::string("--") + pszOption + " '" + value + "': " + reason;
}

std::string TryHelpLine(const char* pszProgram) {
    return std::string(ProgramInGerman() ? "Mehr mit '" : "Try '") + pszProgram + " --help'.\n";
}

// Stops at the first character that is no digit, so a sign, a space or a trailing letter is
// refused. Leading zeros pass: "007" gives 7. nValue changes only on success.
bool ParseCount(const char* pszText, uint32_t nMin, uint32_t nMax, uint32_t& nValue) {
    uint64_t nParsed = 0;
    size_t nDigits = 0;
    for (; pszText[nDigits] >= '0' && pszText[nDigits] <= '9'; ++nDigits) {
        nParsed = nParsed * 10 + static_cast<uint64_t>(pszText[nDigits] - '0');
        // Tested after each digit, so nParsed is at most nMax before the next multiplication and
        // 64 bits cannot overflow, however long the text: with nMax 10, "100" is refused at its
        // third digit.
        if (nParsed > nMax) {
            return false;
        }
    }
    if (nDigits == 0 || pszText[nDigits] != '\0' || nParsed < nMin) {
        return false;
    }
    nValue = static_cast<uint32_t>(nParsed);
    return true;
}

namespace {

// Seconds with up to three decimals and a decimal point whatever the locale, as
// milliseconds.
bool ParseMilliseconds(const char* pszText, uint32_t& nMs) {
    // The text is split at the first point: "0.5" gives "0" and "5". A comma stays in the whole
    // part, where ParseCount refuses it.
    const char* pszPoint = std::strchr(pszText, '.');
    const std::string whole(pszText,
                            pszPoint != nullptr ? pszPoint : pszText + std::strlen(pszText));
    std::string fraction = pszPoint != nullptr ? pszPoint + 1 : "";
    // ".5" is accepted; an empty text, "5." and a fourth decimal are not, so no digit is dropped
    // silently.
    if ((whole.empty() && fraction.empty()) || fraction.size() > 3 ||
        (pszPoint != nullptr && fraction.empty())) {
        return false;
    }
    // Without the padding on the right, "0.5" would count as 5 ms instead of 500.
    fraction.resize(3, '0');  // thousandths
    uint32_t nSeconds = 0;
    uint32_t nThousandths = 0;
    if ((!whole.empty() && !ParseCount(whole.c_str(), 0, 1000, nSeconds)) ||
        !ParseCount(fraction.c_str(), 0, 999, nThousandths)) {
        return false;
    }
    // "3.9" arrives here as 3 and 900 and gives 3900. The largest sum, 1000999, fits 32 bits; the
    // caller applies its own limits.
    nMs = nSeconds * 1000 + nThousandths;
    return true;
}

const char* TargetWithInterface() {
    return ProgramText(
        "--target and --interface cannot be used together: targets are asked by the system's "
        "routes, --interface says where broadcasts go",
        "--target und --interface gehen nicht zusammen: Ziele werden über die Routen des "
        "Systems gefragt, --interface sagt, wohin Broadcasts gehen");
}

// The limits include both ends. The help rows and the refusals below spell the same numbers out as
// text, so a change here must be made there too.
constexpr uint32_t kShortestWaitMs = 50;
constexpr uint32_t kLongestWaitMs = 60000;
constexpr uint32_t kMostRounds = 10;
constexpr uint32_t kFastestRate = 1000000;

bool TakeHelp(const char* /*pszValue*/, CommandLine& line, std::string& /*message*/) {
    line.bHelp = true;
    return true;
}

bool TakeVersion(const char* /*pszValue*/, CommandLine& line, std::string& /*message*/) {
    line.bVersion = true;
    return true;
}

bool TakeTarget(const char* pszValue, CommandLine& line, std::string& message) {
    SearchOptions& options = line.search;
    // The two options may come in either order, so TakeInterface has the mirror of this check and
    // whichever comes second is refused.
    if (!options.interfaceName.empty()) {
        message = TargetWithInterface();
        return false;
    }
    std::string reason;
    // Each --target adds to the earlier ones, whereas a later --wait, --repeat or --rate replaces
    // the value before it.
    if (!options.targets.Add(pszValue, reason)) {
        message = Refusal("target", pszValue, reason);
        return false;
    }
    line.bSearchOptions = true;
    return true;
}

bool TakeInterface(const char* pszValue, CommandLine& line, std::string& message) {
    SearchOptions& options = line.search;
    if (!options.targets.Empty()) {
        message = TargetWithInterface();
        return false;
    }
    // An empty interfaceName stands for no --interface at all, so an empty value has to be refused
    // here: CompleteSearchOptions would skip the lookup without a word.
    if (*pszValue == '\0' || !options.interfaceName.empty()) {
        message =
            Refusal("interface", pszValue,
                    *pszValue == '\0'
                        ? ProgramText("an interface name is needed", "ein Schnittstellenname fehlt")
                        : ProgramText("only one interface can be named",
                                      "nur eine Schnittstelle kann genannt werden"));
        return false;
    }
    options.interfaceName = pszValue;
    line.bSearchOptions = true;
    return true;
}

bool TakeWait(const char* pszValue, CommandLine& line, std::string& message) {
    uint32_t nValue = 0;
    // The range is tested only after the text was read. "0.05" gives 50 and passes, "0.049" gives
    // 49 and is refused.
    if (!ParseMilliseconds(pszValue, nValue) || nValue < kShortestWaitMs ||
        nValue > kLongestWaitMs) {
        message = Refusal("wait", pszValue,
                          ProgramText("give seconds from 0.05 to 60, such as 0.5",
                                      "Sekunden von 0.05 bis 60 angeben, etwa 0.5"));
        return false;
    }
    line.search.nWaitMs = nValue;
    line.bSearchOptions = true;
    // Set even when the value equals the default, which nWaitMs alone could not show.
    line.bWaitGiven = true;
    return true;
}

bool TakeRepeat(const char* pszValue, CommandLine& line, std::string& message) {
    uint32_t nValue = 0;
    if (!ParseCount(pszValue, 1, kMostRounds, nValue)) {
        message = Refusal("repeat", pszValue,
                          ProgramText("give a whole number from 1 to 10",
                                      "eine ganze Zahl von 1 bis 10 angeben"));
        return false;
    }
    line.search.nRounds = static_cast<int>(nValue);
    line.bSearchOptions = true;
    return true;
}

bool TakeRate(const char* pszValue, CommandLine& line, std::string& message) {
    uint32_t nValue = 0;
    if (!ParseCount(pszValue, 1, kFastestRate, nValue)) {
        message = Refusal("rate", pszValue,
                          ProgramText("give datagrams a second, from 1 to 1000000",
                                      "Datagramme je Sekunde angeben, von 1 bis 1000000"));
        return false;
    }
    line.search.nRate = nValue;
    line.bSearchOptions = true;
    return true;
}

// In the order of the help; --help and --version last.
constexpr OptionRow kSharedRows[] = {
    {"target", 0, "SPEC",
     "ask these addresses instead of broadcasting: A.B.C.D,\n"
     "A.B.C.D/N (every host address of the network),\n"
     "A.B.C.D-E.F.G.H (a range) or a host name; repeatable,\n"
     "at most 65536 addresses in all",
     "diese Adressen fragen statt eines Broadcasts: A.B.C.D,\n"
     "A.B.C.D/N (jede Host-Adresse des Netzes),\n"
     "A.B.C.D-E.F.G.H (ein Bereich) oder ein Hostname;\n"
     "wiederholbar, höchstens 65536 Adressen insgesamt",
     0, true, false, TakeTarget},
    {"interface", 0, "NAME", "broadcast out of this interface only",
     "nur über diese Schnittstelle senden", 0, false, false, TakeInterface},
    {"wait", 0, "SECONDS",
     "the quiet period after the last datagram that ends the\n"
     "search (0.05 to 60; default 3.9)",
     "die Ruhezeit nach dem letzten Datagramm, die die Suche\n"
     "beendet (0.05 bis 60; sonst 3.9)",
     0, false, false, TakeWait},
    {"repeat", 0, "N", "send the request N times, one second apart (1 to 10)",
     "die Anfrage N-mal senden, im Abstand von einer Sekunde\n"
     "(1 bis 10)",
     0, false, false, TakeRepeat},
    {"rate", 0, "N", "target datagrams a second (1 to 1000000; default 2000)",
     "Datagramme an Ziele je Sekunde (1 bis 1000000; sonst\n"
     "2000)",
     0, false, false, TakeRate},
    {"help", 'h', nullptr, "show this help and exit", "diese Hilfe zeigen und beenden", 0, false,
     true, TakeHelp},
    {"version", 'V', nullptr, "show the version and exit", "die Version zeigen und beenden", 0,
     false, true, TakeVersion},
};

// The getopt_long value of a row: its letter, or a value above every letter.
int CodeOf(const std::vector<const OptionRow*>& rows, size_t i) {
    // ParseCommandLine finds the row again by this code, so both uses need the same rows in the
    // same order. --help has the code 'h'; a row without a letter at position 2 gets 0x102.
    return rows[i]->cShort != 0 ? rows[i]->cShort : 0x100 + static_cast<int>(i);
}

// "[--target SPEC]..." or "[--json | --csv]": the rows of a group in one bracket.
std::string SynopsisOf(const std::vector<const OptionRow*>& rows, size_t& i) {
    std::string text = "[";
    // The group number shapes only this text. ParseCommandLine does not look at it, so the rows'
    // functions or pfnCheck have to refuse options that exclude each other.
    const int nGroup = rows[i]->nGroup;
    for (;; ++i) {
        text += std::string("--") + rows[i]->pszName;
        if (rows[i]->pszValue != nullptr) {
            text += std::string(" ") + rows[i]->pszValue;
        }
        // Group 0 means that the row stands alone. Only neighbours are compared, so the rows of a
        // group must be adjacent in the table. i is left on the group's last row, from which the
        // caller's loop steps on.
        if (nGroup == 0 || i + 1 == rows.size() || rows[i + 1]->nGroup != nGroup) {
            break;
        }
        text += " | ";
    }
    return text + (rows[i]->bRepeatable ? "]..." : "]");
}

}  // namespace

std::span<const OptionRow> SharedOptionRows() {
    return kSharedRows;
}

std::vector<const OptionRow*> RowsOf(const ProgramOptions& program) {
    // The pointers lead into the program's own table and kSharedRows, so the program's table must
    // outlive the result.
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : program.ownRows) {
        rows.push_back(&row);
    }
    for (const OptionRow& row : kSharedRows) {
        rows.push_back(&row);
    }
    return rows;
}

ParseResult ParseCommandLine(const ProgramOptions& program, int argc, char** argv,
                             CommandLine& line, std::string& message, bool& bShowUsage) {
    // Options are taken in order, and the first refusal, --help or --version ends the reading:
    // --help before a bad --wait shows the help, after it the refusal stands. What was taken until
    // then stays in the line.
    const std::vector<const OptionRow*> rows = RowsOf(program);
    std::vector<option> longOptions;
    std::string shortOptions = ":";  // a missing value is told apart from an unknown option
    for (size_t i = 0; i < rows.size(); ++i) {
        const OptionRow& row = *rows[i];
        const int nHasValue = row.pszValue != nullptr ? required_argument : no_argument;
        longOptions.push_back({row.pszName, nHasValue, nullptr, CodeOf(rows, i)});
        if (row.cShort != 0) {
            shortOptions += row.cShort;
            shortOptions += row.pszValue != nullptr ? ":" : "";
        }
    }
    // getopt_long finds the end of the table by this row of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    bShowUsage = false;
    opterr = 0;  // the messages name the program, not the path it was started by
    // With 0 rather than 1, glibc also drops its inner state from an earlier scan.
    optind = 0;  // a new command line, read from its start
    int nCode;
    while ((nCode = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) !=
           -1) {
        if (nCode == ':' || nCode == '?') {
            message =
                std::string(nCode == ':' ? ProgramText("option '", "Option '")
                                         : ProgramText("unknown option '", "unbekannte Option '")) +
                argv[optind - 1] +
                (nCode == ':' ? ProgramText("' needs a value", "' braucht einen Wert") : "'");
            bShowUsage = true;
            return ParseResult::Refused;
        }
        // A code that gets here was made by CodeOf from these same rows, so a row is found and
        // pRow is not null below.
        const OptionRow* pRow = nullptr;
        for (size_t i = 0; i < rows.size(); ++i) {
            pRow = CodeOf(rows, i) == nCode ? rows[i] : pRow;
        }
        if (!pRow->pfnTake(optarg, line, message)) {
            // The form of the command line was right and only the value was not, so bShowUsage
            // stays false.
            return ParseResult::Refused;
        }
        if (line.bHelp) {
            return ParseResult::Help;
        }
        if (line.bVersion) {
            return ParseResult::Version;
        }
    }
    // By default getopt_long moves arguments that are no options behind the options, so they are
    // noticed only here: with "x --help" the help still wins.
    if (optind < argc) {
        message = std::string(ProgramText("unexpected argument '", "unerwartetes Argument '")) +
                  argv[optind] + "'";
        bShowUsage = true;
        return ParseResult::Refused;
    }
    // Not reached for --help and --version, which therefore work beside options that do not go
    // together.
    if (program.pfnCheck != nullptr && !program.pfnCheck(line, message)) {
        return ParseResult::Refused;
    }
    return ParseResult::Run;
}

std::string UsageLines(const ProgramOptions& program) {
    const std::vector<const OptionRow*> rows = RowsOf(program);
    constexpr size_t kWidth = 80;
    const char* pszName = program.pszName;
    const std::string head = std::string(ProgramText("Usage: ", "Aufruf: ")) + pszName;
    const std::string indent(head.size(), ' ');
    std::string text = head;
    size_t nLineStart = 0;
    std::string info;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->bInfo) {
            info += (info.empty() ? "" : " | ") + std::string("--") + rows[i]->pszName;
            continue;
        }
        const std::string part = SynopsisOf(rows, i);
        // The 1 is the space before the part. A part is never split: on a line of 60 characters
        // one of 19 still fits, one of 20 starts a new line.
        if (text.size() - nLineStart + 1 + part.size() > kWidth) {
            text += "\n";
            nLineStart = text.size();
            text += indent;
        }
        text += " " + part;
    }
    return text + "\n" + std::string(7, ' ') + pszName + " " + info + "\n";
}

std::string HelpText(const ProgramOptions& program) {
    // The option's names in a column of 23, its help beside them.
    constexpr size_t kHelpColumn = 23;
    std::string text = UsageLines(program) +
                       ProgramText(program.pszDescription, program.pszDescriptionGerman) + "\n";
    for (const OptionRow* pRow : RowsOf(program)) {
        const OptionRow& row = *pRow;
        // Both forms are six characters long, so the long names line up with or without a letter.
        std::string names = row.cShort != 0 ? std::string("  -") + row.cShort + ", " : "      ";
        names += std::string("--") + row.pszName;
        if (row.pszValue != nullptr) {
            names += std::string(" ") + row.pszValue;
        }
        // "      --target SPEC" has 19 characters and is padded to 23. Names of 23 or more still
        // get one space, and their first help line starts further right.
        names.resize(std::max(names.size() + 1, kHelpColumn), ' ');
        const char* pszHelp = ProgramText(row.pszHelp, row.pszHelpGerman);
        // The names are written with the first help line, so a row with an empty help text would
        // not appear in the list at all.
        for (const char* pszLine = pszHelp; *pszLine != '\0';) {
            const char* pszEnd = std::strchr(pszLine, '\n');
            const size_t nLength =
                pszEnd != nullptr ? static_cast<size_t>(pszEnd - pszLine) : std::strlen(pszLine);
            text += (pszLine == pszHelp ? names : std::string(kHelpColumn, ' ')) +
                    std::string(pszLine, nLength) + "\n";
            // The last line has no line break to skip; one step more would pass the closing zero.
            pszLine += nLength + (pszEnd != nullptr ? 1 : 0);
        }
    }
    return text + "\n" + ProgramText(program.pszAfter, program.pszAfterGerman);
}

bool CompleteSearchOptions(SearchOptions& options, std::string& message) {
    std::string argument;
    std::string reason;
    if (!options.targets.ResolveNames(argument, reason)) {
        message = Refusal("target", argument, reason);
        return false;
    }
    if (options.interfaceName.empty()) {
        return true;
    }
    ws::NamedInterface found{};
    // The order decides the reason given: an interface that is down is reported as down even if it
    // has no address either.
    if (ws::FindInterface(options.interfaceName.c_str(), &found) == ws::SOCKET_ERROR) {
        reason = ProgramText("there is no such interface", "diese Schnittstelle gibt es nicht");
    } else if (!found.bOperational) {
        reason = ProgramText("the interface is down or has no carrier",
                             "die Schnittstelle ist aus oder hat keine Verbindung");
    } else if (found.nAddresses == 0) {
        reason = ProgramText("the interface has no IPv4 address",
                             "die Schnittstelle hat keine IPv4-Adresse");
    } else {
        // Stored only after every check has passed; on a refusal options.interface keeps its
        // earlier value.
        options.interface = found;
        return true;
    }
    message = Refusal("interface", options.interfaceName, reason);
    return false;
}
