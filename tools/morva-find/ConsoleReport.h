// Prints the report as it grows, line by line, for a terminal or a pipe: LF line ends,
// UTF-8 text in a UTF-8 locale, and no control character from a device's text, so a
// reply cannot drive the terminal. It also notes the search's own messages: its errors,
// warnings and verbose lines.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ProgressLine.h"
#include "report/ReportWindow.h"

// One message of the search: kind "error", "warning" or "verbose", its line, and for an
// error the source-location line that follows it.
struct ReportMessage {
    std::string kind;
    std::string text;
    std::string location;
};

class ConsoleReport : public ReportMirror {
public:
    // pOut may be empty: the report is then only watched, not printed.
    ConsoleReport(FILE* pOut, bool bUtf8);
    ConsoleReport(const ConsoleReport&) = delete;
    ConsoleReport& operator=(const ConsoleReport&) = delete;

    // One write of the report, as the report window makes it.
    void Write(std::string_view text) override;
    // Prints what is left of an unfinished line.
    void Finish();
    // A progress line on the same terminal, cleared before each line printed.
    void ShareTerminalWith(ProgressLine* pProgress) { m_pProgress = pProgress; }
    const std::vector<ReportMessage>& Messages() const { return m_messages; }
    // Forgets the messages so far: a watch takes them round by round.
    void ClearMessages() {
        m_messages.clear();
        m_pCollecting = nullptr;
    }
    // True once the search wrote an error: every failure of a search writes one.
    bool SawError() const;
    // The errno of the first failed print, 0 while all went out.
    int WriteErrno() const { return m_nWriteErrno; }

private:
    void NoteMessage(std::string_view text);
    void PrintLine(std::string_view line, bool bEndsLine);
    std::string Printable(std::string_view line) const;

    FILE* m_pOut;
    bool m_bUtf8;
    std::string m_strPending;
    std::vector<ReportMessage> m_messages;
    std::string* m_pCollecting = nullptr;  // a message line that a later write goes on
    int m_nWriteErrno = 0;
    ProgressLine* m_pProgress = nullptr;
};
