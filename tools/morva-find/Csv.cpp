/*
 * Writes single CSV fields and reads whole CSV texts. The reader makes one pass over the bytes,
 * gathers the fields of a row and hands the row over before it starts the next. Both directions
 * share one test for formula-like text, so the apostrophe that writing adds is taken off in
 * reading.
 */
#include "Csv.h"

#include "common/ProgramText.h"

namespace {

// What a formula starts with, for the apostrophe that keeps it a text.
constexpr std::string_view kFormulaStarts = "=+-@";

bool LooksLikeFormula(std::string_view text) {
    return !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string LineOfFile(size_t nLine) {
    return ProgramText("line ", "Zeile ") + std::to_string(nLine);
}

std::string CsvField(std::string_view utf8) {
    std::string text(utf8);
    // The apostrophe goes in before the test for quotes, so =A,B is written as "'=A,B" with the
    // quotes around both.
    if (LooksLikeFormula(text)) {
        text.insert(0, 1, '\'');
    }
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

bool ReadCsvRows(std::string_view bytes, char cSeparator, CsvRowHandler pfnRow, void* pContext,
                 std::string& error) {
    size_t nLine = 1;
    size_t i = 0;
    while (i < bytes.size()) {
        // The row lives for one pass of the loop; a handler that needs its fields later must copy
        // or move them out.
        CsvRow row{{}, nLine};
        for (;;) {
            std::string field;
            if (i < bytes.size() && bytes[i] == '"') {
                // Kept for the message: without a closing quote the scan runs to the end of the
                // text, and nLine moves on with it.
                const size_t nQuoteLine = nLine;
                ++i;
                for (;;) {
                    if (i >= bytes.size()) {
                        error = LineOfFile(nQuoteLine) +
                                ProgramText(": a quoted field has no end",
                                            ": ein Feld in Anführungszeichen endet nicht");
                        return false;
                    }
                    if (bytes[i] == '"') {
                        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside quotes count too, so later rows still report their line
                    // in the file.
                    nLine += bytes[i] == '\n' ? 1 : 0;
                    field += bytes[i++];
                }
            } else {
                while (i < bytes.size() && bytes[i] != cSeparator && bytes[i] != '\r' &&
                       bytes[i] != '\n') {
                    field += bytes[i++];
                }
            }
            // '=1 is read as =1, while 'abc keeps its apostrophe.
            if (field.size() >= 2 && field[0] == '\'' && LooksLikeFormula(field.substr(1))) {
                field.erase(0, 1);
            }
            row.fields.push_back(std::move(field));
            // A separator promises another field even at the end of the text: "a," gives two
            // fields, the second empty.
            if (i < bytes.size() && bytes[i] == cSeparator) {
                ++i;
                continue;
            }
            break;
        }
        // Only a quoted field can stop at such a byte, as in "a"b; an unquoted one runs on to a
        // separator or line break.
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
            error = LineOfFile(nLine) + ProgramText(": text after a quoted field",
                                                    ": Text nach einem Feld in Anführungszeichen");
            return false;
        }
        if (i < bytes.size() && bytes[i] == '\r') {
            ++i;
        }
        if (i < bytes.size() && bytes[i] == '\n') {
            ++i;
            ++nLine;
        }
        // An empty line arrives as one empty field and never reaches the handler; neither does a
        // line holding just a pair of quotes.
        if (!(row.fields.size() == 1 && row.fields[0].empty()) && !pfnRow(row, pContext, error)) {
            return false;
        }
    }
    return true;
}
