/*
 * Supplies the shared command-line code with this program's name and help texts, each text in
 * English and then in German.
 */
#include "FinderOptions.h"

namespace {

// The umlauts stand here as typed, while the report and dialog texts write theirs as Windows-1252
// escapes.
const ProgramOptions kProgram = {
    "morva-finder",
    "Opens a window that searches the computer's IPv4 networks for morva devices,\n"
    "lists every device that answers and opens a chosen device's web page in the\n"
    "browser. The options change how the window's searches ask:\n",
    "Öffnet ein Fenster, das die IPv4-Netze des Computers nach morva-Geräten\n"
    "durchsucht, jedes Gerät aufführt, das antwortet, und die Webseite eines\n"
    "gewählten Geräts im Browser öffnet. Die Optionen ändern, wie die Suchen des\n"
    "Fensters fragen:\n",
    "From a terminal or a script, morva-find runs the same search.\n",
    "Aus einem Terminal oder einem Skript führt morva-find dieselbe Suche aus.\n",
    {},
};

}  // namespace

const ProgramOptions& MorvaFinderOptions() {
    // A reference to a static constant, valid for the whole run.
    return kProgram;
}
