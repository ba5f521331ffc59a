/*
 * Looks up a counter by its column: the position of the name in one line is the position of the
 * value in the next. ReadNetStatCounter reads the whole file and passes the text to
 * NetStatCounter, which cuts it into lines and, with Words, into columns. The pieces are views
 * into that text, so it must outlive the search; the result is a plain number.
 */
#include "platform/net/linux/NetStat.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ws::posix {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t nAt = 0;
    while (nAt < line.size()) {
        const size_t nStart = line.find_first_not_of(' ', nAt);
        if (nStart == std::string_view::npos) {
            break;
        }
        // The last word has no space after it; find then gives npos, which min turns into the
        // line's length.
        const size_t nEnd = std::min(line.find(' ', nStart), line.size());
        words.push_back(line.substr(nStart, nEnd - nStart));
        nAt = nEnd;
    }
    return words;
}

}  // namespace

std::optional<uint64_t> NetStatCounter(std::string_view text, std::string_view name) {
    std::vector<std::string_view> lines;
    for (size_t nAt = 0; nAt < text.size();) {
        const size_t nEnd = std::min(text.find('\n', nAt), text.size());
        lines.push_back(text.substr(nAt, nEnd - nAt));
        nAt = nEnd + 1;
    }
    // A last line without a partner is left out.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::vector<std::string_view> names = Words(lines[i]);
        const std::vector<std::string_view> values = Words(lines[i + 1]);
        // Both lines of a pair name the same group; a text that breaks the pattern is not
        // read further.
        if (names.empty() || values.size() != names.size() || names[0] != values[0]) {
            return std::nullopt;
        }
        // Column 0 is the group. With "TcpExt: A B" over "TcpExt: 3 7", B is found at j = 2 and
        // gives 7.
        for (size_t j = 1; j < names.size(); ++j) {
            if (names[j] != name) {
                continue;
            }
            uint64_t nValue = 0;
            const std::string_view value = values[j];
            const auto [pEnd, error] =
                std::from_chars(value.data(), value.data() + value.size(), nValue);
            // The whole word must be a number that fits: "12x" or an overflow gives none, not a
            // partial value.
            if (error != std::errc() || pEnd != value.data() + value.size()) {
                return std::nullopt;
            }
            return nValue;
        }
    }
    return std::nullopt;
}

std::optional<uint64_t> ReadNetStatCounter(std::string_view name) {
    std::ifstream file("/proc/net/netstat");
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return NetStatCounter(text.str(), name);
}

}  // namespace ws::posix
