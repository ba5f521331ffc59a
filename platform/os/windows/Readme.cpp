#include "platform/os/Readme.h"

namespace platform {

// The installer puts the README beside the programs.
const char* ReadmePlace(bool bGerman) {
    return bGerman ? "README.md im Installationsordner des Programms"
                   : "README.md in the program's installation folder";
}

}  // namespace platform
