#include "FinderOptions.h"

namespace {

const ProgramOptions kProgram = {
    "morva-finder",
    "Opens a window that searches the computer's IPv4 networks for morva devices, lists\n"
    "every device that answers and opens a chosen device's web page in the browser.\n"
    "The options change how the window's searches ask:\n",
    "From a terminal or a script, morva-find runs the same search.\n",
    {},
};

}  // namespace

const ProgramOptions& MorvaFinderOptions() {
    return kProgram;
}
