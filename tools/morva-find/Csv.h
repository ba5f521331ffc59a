// The one CSV dialect morva-find writes and reads (RFC 4180): fields separated by commas,
// in double quotes where they hold a comma, a quote or a line break, quotes doubled, rows
// ending in CR LF (LF alone read too). A text that starts like a spreadsheet formula (=
// + - @) is written behind an apostrophe, so a spreadsheet shows it instead of computing
// it, and read without it again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A CSV field of UTF-8 text.
std::string CsvField(std::string_view utf8);

// The rows of a CSV text, each with the line it began on; empty lines are passed over.
struct CsvRow {
    std::vector<std::string> fields;
    size_t nLine;
};
// False, with what is wrong and on which line, for a quoted field without its end or text
// after one.
bool SplitCsv(std::string_view bytes, std::vector<CsvRow>& rows, std::string& error);
