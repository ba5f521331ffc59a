/*
 * Defines the options that only this program has, and checks which of them go together. Each row
 * of the table names a Take function, which stores its value in the FindCommandLine or fills in a
 * message and returns false. Pairs such as --json and --csv are refused by whichever option is
 * read second, so both functions of a pair test the other's field. Rules that also need the shared
 * options, or that span several fields, wait for CheckWholeLine, which looks at the finished line.
 */
#include "FindOptions.h"

#include "common/ProgramText.h"
#include "platform/os/NamedFile.h"
#include "platform/text/Utf8.h"

namespace {

// The rows below are read only into a FindCommandLine (MorvaFindOptions says so).
FindCommandLine& Own(CommandLine& line) {
    // The cast is unchecked: a plain CommandLine passed in here would be read and written beyond
    // its end, so these rows must be parsed with a FindCommandLine.
    return static_cast<FindCommandLine&>(line);
}

// Shared by TakeJson and TakeCsv, so the user reads the same words in whichever order the two
// options came.
const char* JsonWithCsv() {
    return ProgramText("--json and --csv cannot be used together: each is the whole output",
                       "--json und --csv gehen nicht zusammen: jedes ist die ganze Ausgabe");
}

bool TakeJson(const char* /*pszValue*/, CommandLine& line, std::string& message) {
    // Only the option read second can see the clash: for "--csv --json" it is found here, for
    // "--json --csv" in TakeCsv. Both tests are needed.
    if (Own(line).bCsv) {
        message = JsonWithCsv();
        return false;
    }
    Own(line).bJson = true;
    return true;
}

bool TakeCsv(const char* /*pszValue*/, CommandLine& line, std::string& message) {
    // The mirror of the test in TakeJson. FormatOf later relies on the two flags not being set
    // together, as it would quietly prefer JSON.
    if (Own(line).bJson) {
        message = JsonWithCsv();
        return false;
    }
    Own(line).bCsv = true;
    return true;
}

bool TakeVerbose(const char* /*pszValue*/, CommandLine& line, std::string& /*message*/) {
    Own(line).bVerbose = true;
    return true;
}

// One text for both orders of the pair, used by TakeCheckWeb and TakeWatch.
const char* WatchWithCheckWeb() {
    return ProgramText(
        "--watch and --check-web cannot be used together: a watch reports devices as they come "
        "and go, not their web pages",
        "--watch und --check-web gehen nicht zusammen: eine Beobachtung meldet Geräte, wie sie "
        "kommen und gehen, nicht ihre Webseiten");
}

bool TakeCheckWeb(const char* /*pszValue*/, CommandLine& line, std::string& message) {
    // The seconds double as the sign that --watch was given: the smallest value asked for is 1, so
    // 0 means no watch.
    if (Own(line).nWatchSeconds > 0) {
        message = WatchWithCheckWeb();
        return false;
    }
    Own(line).bCheckWeb = true;
    return true;
}

bool TakeBaseline(const char* pszValue, CommandLine& line, std::string& message) {
    // An empty path is how the rest of the program knows that no baseline was asked for, so an
    // empty value has to be refused here; stored, it would turn the option off without a word.
    if (*pszValue == '\0') {
        message = Refusal("baseline", pszValue,
                          ProgramText("give the file to compare with",
                                      "die Datei angeben, mit der verglichen wird"));
        return false;
    }
    // Just the path is kept; nothing is opened or read at this point, so a file that does not
    // exist is not noticed here.
    Own(line).baselinePath = pszValue;
    return true;
}

bool TakeWatch(const char* pszValue, CommandLine& line, std::string& message) {
    // Tested before the number is parsed, so "--check-web --watch 0" is told about the pair and
    // not about the range.
    if (Own(line).bCheckWeb) {
        message = WatchWithCheckWeb();
        return false;
    }

    // The lower bound of 1 keeps 0 free to mean "no watch". The upper bound keeps the later
    // conversion to milliseconds small: 3600 s are 3,600,000 ms, well within 32 bits.
    if (!ParseCount(pszValue, 1, 3600, Own(line).nWatchSeconds)) {
        message =
            Refusal("watch", pszValue,
                    ProgramText("give seconds from 1 to 3600", "Sekunden von 1 bis 3600 angeben"));
        return false;
    }
    return true;
}

bool TakePrometheus(const char* pszValue, CommandLine& line, std::string& message) {
    // As with the baseline, an empty path stands for "not given", so an empty value cannot be
    // accepted as a file name.
    if (*pszValue == '\0') {
        message =
            Refusal("prometheus", pszValue,
                    ProgramText("give the file to write", "die zu schreibende Datei angeben"));
        return false;
    }
    Own(line).prometheusPath = pszValue;
    return true;
}

// The longest site name, in characters: a plant's, a hall's, a line's name.
constexpr size_t kLongestSite = 64;

// A name that every output can carry as it is: UTF-8 text without control characters
// (a line end would split a text line or a CSV row), not too long.
bool TakeSite(const char* pszValue, CommandLine& line, std::string& message) {
    // Converted first, so that the count, the control test and the validity test all work on the
    // UTF-8 bytes that are stored at the end.
    const std::string site = platform::ArgumentInUtf8(pszValue);
    size_t nCharacters = 0;
    bool bControl = false;
    for (const char c : site) {
        const auto byte = static_cast<unsigned char>(c);
        // Counts characters, not bytes, by leaving out continuation bytes, whose top two bits are
        // 10. "Köln" is the five bytes 4B C3 B6 6C 6E; B6 is left out, which gives 4.
        nCharacters += (byte & 0xC0) != 0x80 ? 1 : 0;
        // Testing single bytes is enough, since the bytes of a multi-byte UTF-8 character are all
        // 0x80 or above and cannot match by accident.
        bControl = bControl || byte < 0x20 || byte == 0x7F;
    }
    // The count means something only for valid UTF-8, so validity belongs to the same condition.
    // 64 letters "ü" pass although they take 128 bytes; 65 plain letters fail. Empty is refused
    // because an empty site means that none was given.
    if (site.empty() || nCharacters > kLongestSite || bControl || !IsValidUtf8(site)) {
        message = Refusal("site", pszValue,
                          ProgramText("give a name of 1 to 64 characters (UTF-8, no control "
                                      "characters)",
                                      "einen Namen mit 1 bis 64 Zeichen angeben (UTF-8, keine "
                                      "Steuerzeichen)"));
        return false;
    }
    Own(line).site = site;
    return true;
}

const char* WatchWithWait() {
    return ProgramText(
        "--watch and --wait cannot be used together: each round of a watch listens until the "
        "next, so no quiet period ends it",
        "--watch und --wait gehen nicht zusammen: jede Runde einer Beobachtung horcht bis zur "
        "nächsten, keine Ruhezeit beendet sie");
}

bool TakeCheck(const char* /*pszValue*/, CommandLine& line, std::string& /*message*/) {
    Own(line).bCheck = true;
    return true;
}

// --warning and --critical: a range of the Monitoring Plugins' syntax.
bool TakeThreshold(const char* pszOption, const char* pszValue,
                   std::optional<CheckRange>& threshold, std::string& message) {
    // Assigned before it is tested: a range that cannot be parsed leaves the threshold empty, and
    // the refusal follows at once.
    threshold = ParseCheckRange(pszValue);
    if (!threshold) {
        // The option's name is passed in so that one function can word the refusal for both
        // --warning and --critical.
        message = Refusal(pszOption, pszValue,
                          ProgramText("give a range of devices such as 10, 10:, ~:10, 10:20 "
                                      "or @10:20",
                                      "einen Bereich von Geräten angeben, etwa 10, 10:, ~:10, "
                                      "10:20 oder @10:20"));
        return false;
    }
    return true;
}

bool TakeWarning(const char* pszValue, CommandLine& line, std::string& message) {
    return TakeThreshold("warning", pszValue, Own(line).warning, message);
}

bool TakeCritical(const char* pszValue, CommandLine& line, std::string& message) {
    return TakeThreshold("critical", pszValue, Own(line).critical, message);
}

// What holds of the whole line, whatever the order of its options.
bool CheckWholeLine(CommandLine& line, std::string& message) {
    // The tests run in a fixed order and the first that fails gives the message: "--check --watch
    // 5 --wait 2" is told about --watch with --wait, not about --check.
    const FindCommandLine& own = Own(line);
    // bWaitGiven is a field of the shared CommandLine, so TakeWatch alone could not settle this
    // pair: --wait may still follow it on the line.
    if (own.nWatchSeconds > 0 && line.bWaitGiven) {
        message = WatchWithWait();
        return false;
    }
    // --check-web, --verbose, --baseline and --prometheus are not in this list, so a check may be
    // combined with them.
    if (own.bCheck && (own.bJson || own.bCsv || own.nWatchSeconds > 0)) {
        message = ProgramText(
            "--check cannot be used with --json, --csv or --watch: a check is one search, "
            "and its line is its output",
            "--check geht nicht mit --json, --csv oder --watch: eine Prüfung ist eine Suche, "
            "und ihre Zeile ist ihre Ausgabe");
        return false;
    }
    // This tests whether a threshold is present, not its value. It must wait for the end of the
    // line, because "--warning 10: --check" is valid although the threshold comes first.
    if (!own.bCheck && (own.warning || own.critical)) {
        message = ProgramText("--warning and --critical are thresholds of --check",
                              "--warning und --critical sind Schwellen von --check");
        return false;
    }
    return true;
}

// In the order of the help, before the search options.
constexpr OptionRow kRows[] = {
    {"json", 'j', nullptr,
     "print one JSON object with the devices, and the search's\n"
     "errors, warnings and verbose lines, instead of the report",
     "ein JSON-Objekt mit den Geräten und den Fehlern,\n"
     "Warnungen und ausführlichen Zeilen der Suche ausgeben,\n"
     "statt des Berichts",
     1, false, false, TakeJson},
    {"csv", 0, nullptr,
     "print one CSV row per device, after a header row, instead\n"
     "of the report",
     "eine CSV-Zeile je Gerät nach einer Kopfzeile ausgeben,\n"
     "statt des Berichts",
     1, false, false, TakeCsv},
    {"verbose", 'v', nullptr,
     "also report every address the request was sent to,\n"
     "and where each device was heard",
     "auch jede Adresse melden, an die die Anfrage ging, und\n"
     "wo jedes Gerät gehört wurde",
     0, false, false, TakeVerbose},
    {"check-web", 0, nullptr,
     "after the search, try a connection to each listed\n"
     "device's web page (TCP port 80), all at once, 2 s at most",
     "nach der Suche eine Verbindung zur Webseite jedes\n"
     "aufgeführten Geräts versuchen (TCP-Port 80), alle\n"
     "zugleich, höchstens 2 s",
     0, false, false, TakeCheckWeb},
    {"baseline", 0, "FILE",
     "compare the devices with a saved list, an earlier --json\n"
     "or --csv output (perhaps edited; a label column names a\n"
     "device): exit status 0 the same, 1 differences",
     "die Geräte mit einer gespeicherten Liste vergleichen,\n"
     "einer früheren Ausgabe von --json oder --csv (auch\n"
     "bearbeitet; eine Spalte label benennt ein Gerät):\n"
     "Status 0 gleich, 1 Unterschiede",
     0, false, false, TakeBaseline},
    {"watch", 0, "SECONDS",
     "search again every SECONDS (1 to 3600) until Ctrl+C, and\n"
     "print each device that appeared, is gone, moved or\n"
     "changed",
     "alle SECONDS Sekunden (1 bis 3600) neu suchen, bis\n"
     "Strg+C, und jedes Gerät ausgeben, das erschien,\n"
     "verschwand, umzog oder sich änderte",
     0, false, false, TakeWatch},
    {"site", 0, "NAME",
     "name the site in every output (a text line, a JSON\n"
     "member, a CSV column), so that the lists of many sites\n"
     "merge",
     "den Standort in jeder Ausgabe nennen (eine Textzeile, ein\n"
     "JSON-Member, eine CSV-Spalte), damit sich die Listen\n"
     "vieler Standorte zusammenführen lassen",
     0, false, false, TakeSite},
    {"prometheus", 0, "FILE",
     "also write the result as Prometheus metrics into FILE,\n"
     "replaced whole after each search (a watch's rounds too),\n"
     "for a textfile collector",
     "das Ergebnis auch als Prometheus-Metriken in FILE\n"
     "schreiben, nach jeder Suche (auch jeder Runde einer\n"
     "Beobachtung) ganz ersetzt, für einen Textfile-Collector",
     0, false, false, TakePrometheus},
    {"check", 0, nullptr,
     "print one line for Nagios, Icinga or Checkmk instead:\n"
     "status 0 OK, 1 WARNING (new, moved, changed), 2 CRITICAL\n"
     "(missing, or none answered), 3 UNKNOWN (trouble)",
     "stattdessen eine Zeile für Nagios, Icinga oder Checkmk\n"
     "ausgeben: Status 0 OK, 1 WARNING (neu, umgezogen,\n"
     "geändert), 2 CRITICAL (fehlt, keines antwortete),\n"
     "3 UNKNOWN (ein Problem)",
     0, false, false, TakeCheck},
    {"warning", 0, "RANGE",
     "with --check: WARNING when the device count is outside\n"
     "RANGE (10, 10:, ~:10, 10:20; @10:20 for inside)",
     "mit --check: WARNING, wenn die Zahl der Geräte außerhalb\n"
     "von RANGE liegt (10, 10:, ~:10, 10:20; @10:20 innerhalb)",
     0, false, false, TakeWarning},
    {"critical", 0, "RANGE", "with --check: CRITICAL likewise", "mit --check: CRITICAL ebenso", 0,
     false, false, TakeCritical},
};

// Ties the program's name, its help texts in both languages, the rows and the whole-line check
// together for the shared parser. The exit statuses told here must agree with the constants in
// ExitStatus.h.
const ProgramOptions kProgram = {
    "morva-find",
    "Finds the morva devices on the computer's IPv4 networks: broadcasts \"*IDN?\"\n"
    "to UDP port 9959 on every interface and reports every device that answers;\n"
    "with --target, asks the given addresses instead, also behind routers.\n",
    "Findet die morva-Geräte in den IPv4-Netzen des Computers: sendet \"*IDN?\" als\n"
    "Broadcast an UDP-Port 9959 über jede Schnittstelle und meldet jedes Gerät,\n"
    "das antwortet; mit --target fragt es stattdessen die genannten Adressen, auch\n"
    "hinter Routern.\n",
    "Exit status: 0 devices answered, 1 no device answered, 2 the search failed,\n"
    "the report could not be written, or the command line was wrong; with\n"
    "--baseline 0 no difference, 1 differences, 2 trouble.\n",
    "Exit-Status: 0 Geräte haben geantwortet, 1 kein Gerät hat geantwortet, 2 die\n"
    "Suche schlug fehl, der Bericht ließ sich nicht schreiben oder die Befehlszeile\n"
    "war falsch; mit --baseline 0 kein Unterschied, 1 Unterschiede, 2 ein Problem.\n",
    kRows,
    CheckWholeLine,
};

}  // namespace

// The reference stays good for the whole run, since the options and the rows they refer to are
// static.
const ProgramOptions& MorvaFindOptions() {
    return kProgram;
}
