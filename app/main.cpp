// morva-finder: the window program. Everything it does happens in the application
// object's InitInstance; this only puts the toolkit in place first.
#include <cstdio>

#include "FinderApp.h"
#include "platform/fltk/FltkBackend.h"
#include "res/resource.h"

int main() {
    RegisterFinderResources();
    if (!platform::InstallFltkBackend()) {
        std::fputs("morva-finder: cannot open the display (is DISPLAY set?)\n", stderr);
        return 1;
    }
    theApp.InitInstance();
    return 0;
}
