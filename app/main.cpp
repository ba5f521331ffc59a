// morva-finder: the window program. Everything it does happens in the application
// object's InitInstance; this only puts the toolkit in place first.
//
// As Linux programs do, it answers --help and --version without opening a window; any
// other argument is ignored, since the finder itself reads no command line.
#include <cstdio>
#include <cstring>

#include "FinderApp.h"
#include "platform/UserInterface.h"
#include "res/resource.h"

namespace {

constexpr char kUsage[] =
    "Usage: morva-finder\n"
    "Opens a window that searches the computer's IPv4 networks for morva devices, lists\n"
    "every device that answers and opens a chosen device's web page in the browser.\n"
    "\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "From a terminal or a script, morva-find runs the same search.\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("morva-finder version " MORVA_VERSION);
            return 0;
        }
    }
    RegisterFinderResources();
    if (!platform::StartUserInterface()) {
        std::fprintf(stderr, "morva-finder: %s\n", platform::NoUserInterfaceReason());
        return 1;
    }
    theApp.InitInstance();
    return 0;
}
