// Prints the report as it grows, line by line, for a terminal or a pipe: LF line ends,
// UTF-8 text in a UTF-8 locale, and no control character from a device's text, so a
// reply cannot drive the terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "ProgressLine.h"
#include "report/ReportModel.h"

class ConsoleReport : public ReportMirror {
public:
    // pOut may be empty: the report is then printed nowhere.
    ConsoleReport(FILE* pOut, bool bUtf8);
    ConsoleReport(const ConsoleReport&) = delete;
    ConsoleReport& operator=(const ConsoleReport&) = delete;

    // One write of the report, as the report makes it.
    void Write(std::string_view text) override;
    // Prints what is left of an unfinished line.
    void Finish();
    // A progress line on the same terminal, cleared before each line printed.
    void ShareTerminalWith(ProgressLine* pProgress) { m_pProgress = pProgress; }
    // The errno of the first failed print, 0 while all went out.
    int WriteErrno() const { return m_nWriteErrno; }

private:
    void PrintLine(std::string_view line, bool bEndsLine);
    std::string Printable(std::string_view line) const;

    FILE* m_pOut;
    bool m_bUtf8;
    std::string m_strPending;
    int m_nWriteErrno = 0;
    ProgressLine* m_pProgress = nullptr;
};
