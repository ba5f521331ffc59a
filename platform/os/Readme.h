// Where the README is that the report's hints point to: this build's own.
#pragma once

namespace platform {

// In the report's Windows-1252. On Windows, the installation's folder, in words. On
// Linux, for a program installed under a prefix (its folder is PREFIX/bin) the
// documentation folder there (PREFIX/share/doc/morva-finder/README.md); for one run
// where it was built, the source tree's README; else where the build's prefix installs
// it. bGerman: the words of the Windows form in German.
const char* ReadmePlace(bool bGerman);

}  // namespace platform
