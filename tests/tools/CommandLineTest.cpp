// The command lines of both programs, read by the one table: what each program takes,
// what it refuses and how, and that the manual pages and the README describe exactly
// the options of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FindOptions.h"
#include "FinderOptions.h"
#include "common/AppGlobals.h"

namespace {

// Runs argument lists through ParseCommandLine with the option table of either program and
// compares result, message and parsed values. Further tests hold the generated help, in English
// and German, and the written documentation against the same tables, so an option added to a table
// must also reach the manual page and, for morva-find, the README. The documentation test cuts out
// the part that lists options, collects their names with WordsAfter and compares the set with
// RowNames. The language is a global setting, which the German test changes and puts back.
struct Parsed {
    ParseResult result;
    std::string message;
    // True in the cases below where the command line's form is wrong: an unknown option, a missing
    // value, a stray argument. A bad value or a forbidden combination leaves it false, as the
    // message already says what to give.
    bool bShowUsage;
    FindCommandLine line;  // what morva-find's rows take; morva-finder's take its base
};

const ProgramOptions& kMorvaFind = MorvaFindOptions();
const ProgramOptions& kMorvaFinder = MorvaFinderOptions();

Parsed Parse(const ProgramOptions& program, std::vector<std::string> args) {
    // Stands in for argv[0]. It has to go in before the pointers are taken below, because
    // inserting moves the strings.
    args.insert(args.begin(), "program");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // As in a real argv, a null pointer follows the last argument and is not counted in argc.
    argv.push_back(nullptr);
    Parsed parsed{};
    parsed.result = ParseCommandLine(program, static_cast<int>(args.size()), argv.data(),
                                     parsed.line, parsed.message, parsed.bShowUsage);
    return parsed;
}

// Limits are tried just outside: 65 characters for a site name of at most 64, 3601 seconds for a
// watch of at most 3600. "--help" ahead of "--bogus" still gives Help, so the unknown option after
// it does no harm. "--watch" with "--wait" is refused with the same words in either order. Options
// that only morva-find has, such as "--json", are unknown to morva-finder.
TEST(CommandLine, EachProgramTakesItsRowsAndRefusesTheRest) {
    const struct {
        const ProgramOptions& program;
        std::vector<std::string> args;
        ParseResult result;
        const char* pszMessage;
        bool bShowUsage;
    } cases[] = {
        {kMorvaFind, {}, ParseResult::Run, "", false},
        {kMorvaFind, {"-j", "-v", "--wait", "0.5"}, ParseResult::Run, "", false},
        {kMorvaFind, {"--csv", "--target=10.1.9.0/30"}, ParseResult::Run, "", false},
        {kMorvaFind, {"--help", "--bogus"}, ParseResult::Help, "", false},
        {kMorvaFind, {"-V"}, ParseResult::Version, "", false},
        {kMorvaFind,
         {"--site",
          "Halle \"3\" \\ S\xC3\xBC"
          "d"},
         ParseResult::Run,
         "",
         false},
        {kMorvaFind,
         {"--site", "Halle 3\nB"},
         ParseResult::Refused,
         "--site 'Halle 3\nB': give a name of 1 to 64 characters (UTF-8, no control characters)",
         false},
        {kMorvaFind,
         {"--site", std::string(65, 'x')},
         ParseResult::Refused,
         "--site 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx': give a name "
         "of 1 to 64 characters (UTF-8, no control characters)",
         false},
        {kMorvaFinder, {"--site", "A"}, ParseResult::Refused, "unknown option '--site'", true},
        {kMorvaFind,
         {"--check", "--critical", "40:", "--warning", "@0:2"},
         ParseResult::Run,
         "",
         false},
        {kMorvaFind,
         {"--check", "--watch", "5"},
         ParseResult::Refused,
         "--check cannot be used with --json, --csv or --watch: a check is one search, and its "
         "line is its output",
         false},
        {kMorvaFind,
         {"--warning", "40:"},
         ParseResult::Refused,
         "--warning and --critical are thresholds of --check",
         false},
        {kMorvaFind,
         {"--check", "--critical", "40:x"},
         ParseResult::Refused,
         "--critical '40:x': give a range of devices such as 10, 10:, ~:10, 10:20 or @10:20",
         false},
        {kMorvaFind,
         {"--json", "--csv"},
         ParseResult::Refused,
         "--json and --csv cannot be used together: each is the whole output",
         false},
        {kMorvaFind,
         {"--watch", "60", "--json", "--baseline", "b.json"},
         ParseResult::Run,
         "",
         false},
        {kMorvaFind,
         {"--check-web", "--watch", "5"},
         ParseResult::Refused,
         "--watch and --check-web cannot be used together: a watch reports devices as they "
         "come and go, not their web pages",
         false},
        {kMorvaFind,
         {"--watch", "5", "--wait", "1"},
         ParseResult::Refused,
         "--watch and --wait cannot be used together: each round of a watch listens until the "
         "next, so no quiet period ends it",
         false},
        {kMorvaFind,
         {"--wait", "1", "--watch", "5"},
         ParseResult::Refused,
         "--watch and --wait cannot be used together: each round of a watch listens until the "
         "next, so no quiet period ends it",
         false},
        {kMorvaFind,
         {"--watch", "3601"},
         ParseResult::Refused,
         "--watch '3601': give seconds from 1 to 3600",
         false},
        {kMorvaFind, {"--bogus"}, ParseResult::Refused, "unknown option '--bogus'", true},
        {kMorvaFind, {"--wait"}, ParseResult::Refused, "option '--wait' needs a value", true},
        {kMorvaFind, {"extra"}, ParseResult::Refused, "unexpected argument 'extra'", true},
        {kMorvaFind,
         {"--repeat", "0"},
         ParseResult::Refused,
         "--repeat '0': give a whole number from 1 to 10",
         false},
        {kMorvaFinder, {"--rate", "500", "--repeat", "2"}, ParseResult::Run, "", false},
        {kMorvaFinder, {"--version"}, ParseResult::Version, "", false},
        {kMorvaFinder, {"--json"}, ParseResult::Refused, "unknown option '--json'", true},
        {kMorvaFinder, {"-v"}, ParseResult::Refused, "unknown option '-v'", true},
    };
    for (const auto& c : cases) {
        std::string trace = c.program.pszName;
        for (const std::string& arg : c.args) {
            trace += " " + arg;
        }
        SCOPED_TRACE(trace);
        const Parsed parsed = Parse(c.program, c.args);
        EXPECT_EQ(parsed.result, c.result);
        EXPECT_EQ(parsed.message, c.pszMessage);
        EXPECT_EQ(parsed.bShowUsage, c.bShowUsage);
    }
}

TEST(CommandLine, OptionsReachTheSearchOptionsAndSayThatTheyWereGiven) {
    const Parsed plain = Parse(kMorvaFind, {"--json", "--verbose"});
    EXPECT_TRUE(plain.line.bJson && plain.line.bVerbose);
    // Options of output alone leave this flag false; the target, wait and repeat options below set
    // it. Seconds are stored as milliseconds, so "1.5" becomes 1500.
    EXPECT_FALSE(plain.line.bSearchOptions);

    const Parsed search =
        Parse(kMorvaFinder, {"--target", "10.1.9.7", "--wait", "1.5", "--repeat", "3"});
    EXPECT_TRUE(search.line.bSearchOptions);
    EXPECT_EQ(search.line.search.targets.Count(), 1u);
    EXPECT_EQ(search.line.search.nWaitMs, 1500u);
    EXPECT_EQ(search.line.search.nRounds, 3);
}

TEST(CommandLine, HelpListsEveryOptionOfTheProgramAndUsageLinesFitATerminal) {
    for (const ProgramOptions* pProgram : {&kMorvaFind, &kMorvaFinder}) {
        const ProgramOptions& program = *pProgram;
        const std::string help = HelpText(program);
        // Goes through morva-find's rows for both programs: for morva-finder this also proves that
        // options it does not take, such as "--json", are absent from its help.
        for (const OptionRow* pRow : RowsOf(kMorvaFind)) {
            const std::string name = std::string("--") + pRow->pszName;
            const bool bListed = help.find(name) != std::string::npos;
            const std::vector<const OptionRow*> rows = RowsOf(program);
            // Compares addresses, not names, so it holds only while RowsOf gives pointers to the
            // same shared rows for both programs. Copied rows would all seem foreign to
            // morva-finder.
            const bool bProgramsRow = std::find(rows.begin(), rows.end(), pRow) != rows.end();
            EXPECT_EQ(bListed, bProgramsRow) << name << "\n" << help;
        }
        std::istringstream lines(UsageLines(program));
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
}

// Characters, not bytes: the German help is UTF-8.
size_t Columns(const std::string& utf8) {
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a
    // character. "Geräte" has 7 bytes but counts as 6.
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Where the user reads German, the command line speaks German: its help (every line of it
// within a terminal's 80 columns, as the English) and its refusals.
TEST(CommandLine, InGermanTheHelpAndTheRefusalsAreGerman) {
    const std::string tagBefore = g_AppGlobals.szLanguageTag;
    // German must come last: the tag stays set after the loop, and the checks that follow expect
    // German texts.
    for (const char* pszTag : {"en-US", "de-DE"}) {
        std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s", pszTag);
        for (const ProgramOptions* pProgram : {&kMorvaFind, &kMorvaFinder}) {
            std::istringstream lines(HelpText(*pProgram));
            for (std::string line; std::getline(lines, line);) {
                EXPECT_LE(Columns(line), 80u) << pszTag << ": " << line;
            }
        }
    }
    const std::string help = HelpText(kMorvaFind);
    EXPECT_EQ(help.rfind("Aufruf: morva-find [--json | --csv]", 0), 0u) << help;
    EXPECT_NE(help.find("Exit-Status: 0 Geräte haben geantwortet"), std::string::npos) << help;
    EXPECT_NE(help.find("diese Hilfe zeigen und beenden"), std::string::npos) << help;
    EXPECT_NE(HelpText(kMorvaFinder).find("Öffnet ein Fenster"), std::string::npos);
    // The decimal comma is refused in German too, as "0,5" shows. A /8 network has 2^24 = 16777216
    // addresses; without its first and last, 16777214 are named, far above the limit of 65536.
    const struct {
        std::vector<std::string> args;
        const char* pszMessage;
    } cases[] = {
        {{"--json", "--csv"}, "--json und --csv gehen nicht zusammen: jedes ist die ganze Ausgabe"},
        {{"--wait", "0,5"}, "--wait '0,5': Sekunden von 0.05 bis 60 angeben, etwa 0.5"},
        {{"--bogus"}, "unbekannte Option '--bogus'"},
        {{"--target"}, "Option '--target' braucht einen Wert"},
        {{"--target", "10.0.0.0/8"},
         "--target '10.0.0.0/8': nennt 16777214 Adressen; höchstens 65536 können gefragt werden"},
        {{"--watch", "5", "--wait", "1"},
         "--watch und --wait gehen nicht zusammen: jede Runde einer Beobachtung horcht bis zur "
         "nächsten, keine Ruhezeit beendet sie"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(kMorvaFind, c.args).message, c.pszMessage);
    }
    EXPECT_EQ(TryHelpLine("morva-find"), "Mehr mit 'morva-find --help'.\n");
    // Other tests in this process expect the former language. The checks above are EXPECTs, which
    // carry on after a failure, so a failed one still gets here; an ASSERT would leave the test
    // with German set.
    std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s",
                  tagBefore.c_str());
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    // A file that cannot be opened also reads as empty text, so this check reports a wrong path by
    // name.
    EXPECT_FALSE(text.str().empty()) << path;
    return text.str();
}

// The word after each occurrence of the prefix: letters, and hyphens after the first
// letter ("json", "interface"); those longer than nMost letters are left out.
std::set<std::string> WordsAfter(const std::string& text, const std::string& prefix, size_t nMost) {
    std::set<std::string> words;
    for (size_t nAt = text.find(prefix); nAt != std::string::npos;
         nAt = text.find(prefix, nAt + 1)) {
        // A hyphen inside a name: "-" in Markdown, "\-" in a manual page.
        std::string word;
        // From "\-\-check\-web" with the prefix "\-\-" this collects "check", turns "\-" into "-"
        // and goes on to "check-web". A hyphen straight after the prefix ends the word while it is
        // empty, so the prefix "`-" finds nothing in "`--json".
        for (size_t nEnd = nAt + prefix.size(); nEnd < text.size(); ++nEnd) {
            if (std::isalpha(static_cast<unsigned char>(text[nEnd])) ||
                (text[nEnd] == '-' && !word.empty())) {
                word += text[nEnd];
            } else if (text.compare(nEnd, 2, "\\-") == 0 && !word.empty()) {
                word += '-';
                ++nEnd;
            } else {
                break;
            }
        }
        // Longer words are dropped, not shortened: with nMost 1 only one-letter options remain.
        if (!word.empty() && word.size() <= nMost) {
            words.insert(word);
        }
    }
    return words;
}

std::set<std::string> RowNames(const ProgramOptions& program, bool bShort) {
    std::set<std::string> names;
    for (const OptionRow* pRow : RowsOf(program)) {
        // A row without a short form has 0 here and is left out of the short names.
        if (!bShort || pRow->cShort != 0) {
            names.insert(bShort ? std::string(1, pRow->cShort) : pRow->pszName);
        }
    }
    return names;
}

// The OPTIONS section of a manual page, from its heading to the next one.
std::string OptionsSection(const std::string& page) {
    const size_t nStart = page.find(".SH OPTIONS");
    // The search starts behind the heading's own beginning. For the last section nEnd is npos, and
    // the count then exceeds what is left, so substr takes the rest of the page.
    const size_t nEnd = page.find("\n.SH ", nStart + 1);
    EXPECT_NE(nStart, std::string::npos);
    return page.substr(nStart, nEnd - nStart);
}

TEST(CommandLine, ManualPagesAndReadmeDescribeExactlyTheTablesOptions) {
    const struct {
        const ProgramOptions& program;
        const char* pszPage;
    } pages[] = {{kMorvaFind, "docs/man/morva-find.1"}, {kMorvaFinder, "docs/man/morva-finder.1"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.pszPage);
        const std::string options =
            OptionsSection(ReadFile(MORVA_SOURCE_DIR "/" + std::string(page.pszPage)));
        // Comparing whole sets fails in both directions: for an option the page lacks and for one
        // it describes that the table does not have.
        EXPECT_EQ(WordsAfter(options, "\\-\\-", 64), RowNames(page.program, false));
        // Finds a short option only where it directly follows ".BR ", so the pages must write each
        // one that way at least once.
        EXPECT_EQ(WordsAfter(options, ".BR \\-", 1), RowNames(page.program, true));
    }

    // The README's table of morva-find's options: the first cell of each row.
    const std::string readme = ReadFile(MORVA_SOURCE_DIR "/README.md");
    const size_t nTable = readme.find("| option | effect |");
    ASSERT_NE(nTable, std::string::npos);
    // The table ends at the first blank line after its heading.
    const std::string table = readme.substr(nTable, readme.find("\n\n", nTable) - nTable);
    std::string firstCells;
    std::istringstream rows(table);
    for (std::string row; std::getline(rows, row);) {
        // Searches from 2 to get past the row's opening "| ". The effect column is cut off because
        // it may mention other options, which must not count as described.
        firstCells += row.substr(0, row.find(" | ", 2)) + "\n";
    }
    EXPECT_EQ(WordsAfter(firstCells, "`--", 64), RowNames(kMorvaFind, false));
    EXPECT_EQ(WordsAfter(firstCells, "`-", 1), RowNames(kMorvaFind, true));
}

}  // namespace
