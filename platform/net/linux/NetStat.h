// The system's network counters of the namespace the program runs in, as
// /proc/net/netstat lists them: pairs of lines, one of names and one of values, each
// beginning with its group ("TcpExt:").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ws::posix {

// The value of the counter of this name in the text of /proc/net/netstat; none when the
// text has no such counter.
std::optional<uint64_t> NetStatCounter(std::string_view text, std::string_view name);

// The same, read from the system now; none when it cannot be read.
std::optional<uint64_t> ReadNetStatCounter(std::string_view name);

}  // namespace ws::posix
