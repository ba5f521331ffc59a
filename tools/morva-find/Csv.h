// The one CSV dialect morva-find writes and reads (RFC 4180): fields separated by commas,
// in double quotes where they hold a separator, a quote or a line break, quotes doubled,
// rows ending in CR LF (LF alone read too). Read, the separator may also be the semicolon
// or the tab that spreadsheets save with in other countries. A text that starts like a spreadsheet
// formula (=
// + - @) is written behind an apostrophe, so a spreadsheet shows it instead of computing
// it, and read without it again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A CSV field of UTF-8 text.
std::string CsvField(std::string_view utf8);

// "line 7" (German "Zeile 7"), as a message on a list's file names where it is.
std::string LineOfFile(size_t nLine);

// One row of a CSV text, with the line it began on.
struct CsvRow {
    std::vector<std::string> fields;
    size_t nLine;
};
// Hands each row to pfnRow as it is read (empty lines are passed over), so that no row
// is kept longer than its caller wants it; pfnRow returns false, with the error, to stop.
// False, with what is wrong and on which line, for a quoted field without its end or text
// after one, or what pfnRow said.
using CsvRowHandler = bool (*)(CsvRow& row, void* pContext, std::string& error);
// cSeparator: ',', ';' or '\t'.
bool ReadCsvRows(std::string_view bytes, char cSeparator, CsvRowHandler pfnRow, void* pContext,
                 std::string& error);
