// Prints the report as it grows, line by line, for a terminal or a pipe: LF line ends,
// UTF-8 text in a UTF-8 locale, and no control character from a device's text, so a
// reply cannot drive the terminal. It also notes whether the search wrote an error line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class ConsoleReport {
public:
    // pOut may be empty: the report is then only watched, not printed.
    ConsoleReport(FILE* pOut, bool bUtf8);
    ConsoleReport(const ConsoleReport&) = delete;
    ConsoleReport& operator=(const ConsoleReport&) = delete;

    // A stream that the report window mirrors every written text into.
    FILE* OpenMirror();

    void Write(std::string_view text);
    // Prints what is left of an unfinished line.
    void Finish();
    // True once a line of the report began with "ERROR": every failure of a search
    // writes one, and nothing else does.
    bool SawErrorLine() const { return m_bSawErrorLine; }

private:
    void PrintLine(std::string_view line, bool bEndsLine);
    std::string Printable(std::string_view line) const;

    FILE* m_pOut;
    bool m_bUtf8;
    bool m_bSawErrorLine = false;
    std::string m_strPending;
};
