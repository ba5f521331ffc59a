// The report's hints point to this build's README: the installed one beside an installed
// program, the source tree's for a program run where it was built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/os/linux/Readme.h"

namespace {

namespace fs = std::filesystem;

TEST(ReadmeOfProgram, InstalledUnderAPrefixElseTheSourceTrees) {
    const fs::path prefix =
        fs::temp_directory_path() / ("morva-readme-" + std::to_string(getpid()));
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/doc/morva-finder");
    const std::string source = (fs::path(MORVA_SOURCE_DIR) / "README.md").string();

    // Installed, but the package's documentation left out: the source tree's is there.
    EXPECT_EQ(platform::ReadmeOfProgram((prefix / "bin/morva-finder").string()), source);
    std::ofstream(prefix / "share/doc/morva-finder/README.md") << "# morva-finder\n";
    EXPECT_EQ(platform::ReadmeOfProgram((prefix / "bin/morva-finder").string()),
              (prefix / "share/doc/morva-finder/README.md").string());
    // Run where it was built, beside no documentation folder.
    EXPECT_EQ(platform::ReadmeOfProgram((prefix / "build/morva-finder").string()), source);
    fs::remove_all(prefix);
}

}  // namespace
