/*
 * Picks the README's place from the program's path: the documentation folder of its own
 * installation, then the source tree, else the configured install prefix, which is returned
 * without checking that the file exists.
 */
#include "platform/os/Readme.h"

#include "platform/os/linux/Readme.h"

#include <filesystem>
#include <string>

#include "platform/text/Cp1252.h"

namespace platform {

std::string ReadmeOfProgram(const std::string& programPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = programPath;
    // A program at /opt/x/bin/prog looks under /opt/x, so a relocated installation finds its own
    // copy.
    if (program.parent_path().filename() == "bin") {
        const fs::path installed =
            program.parent_path().parent_path() / MORVA_DOC_FOLDER / "README.md";
        if (fs::is_regular_file(installed, error)) {
            return installed.string();
        }
    }
    const fs::path source = fs::path(MORVA_SOURCE_DIR) / "README.md";
    if (fs::is_regular_file(source, error)) {
        return source.string();
    }
    return (fs::path(MORVA_INSTALL_PREFIX) / MORVA_DOC_FOLDER / "README.md").string();
}

const char* ReadmePlace(bool /*bGerman*/) {
    // Found once: the program does not move while it runs.
    static const std::string place = [] {
        // With this argument a failed read_symlink yields an empty path instead of throwing, and
        // the later places still apply.
        std::error_code error;
        return Utf8ToCp1252(
            ReadmeOfProgram(std::filesystem::read_symlink("/proc/self/exe", error).string()));
    }();
    return place.c_str();
}

}  // namespace platform
