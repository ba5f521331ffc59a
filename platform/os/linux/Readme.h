// Where the README is for a program at the given path (Readme.h's rule on Linux), in UTF-8.
#pragma once

#include <string>

namespace platform {

std::string ReadmeOfProgram(const std::string& programPath);

}  // namespace platform
