// Where an output is written, piece by piece: standard output for the program, a string
// for whoever wants the text whole.
#pragma once

#include <functional>
#include <string_view>

using TextSink = std::function<void(std::string_view)>;
