/*
 * Collects the report's writes until a line is complete, then prints it with control characters
 * replaced, in the terminal's encoding. Finish must follow the last Write, or a last line without
 * a line feed stays unprinted.
 */
#include "ConsoleReport.h"

#include <cerrno>
#include <cstdio>

#include "platform/text/Cp1252.h"

ConsoleReport::ConsoleReport(FILE* pOut, bool bUtf8) : m_pOut(pOut), m_bUtf8(bUtf8) {}

void ConsoleReport::Write(std::string_view text) {
    m_strPending.append(text);
    size_t nLineFeed;
    while ((nLineFeed = m_strPending.find('\n')) != std::string::npos) {
        // The view points into m_strPending, so the line must be printed before it is erased.
        // "ab\r\ncd" prints "ab" and leaves "cd" waiting.
        std::string_view line(m_strPending.data(), nLineFeed);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        PrintLine(line, true);
        m_strPending.erase(0, nLineFeed + 1);
    }
}

void ConsoleReport::Finish() {
    if (!m_strPending.empty()) {
        PrintLine(m_strPending, false);
        m_strPending.clear();
    }
}

void ConsoleReport::PrintLine(std::string_view line, bool bEndsLine) {
    if (m_pOut == nullptr) {
        return;
    }
    if (m_pProgress != nullptr) {
        m_pProgress->Clear();
    }
    const std::string printable = Printable(line);
    std::fwrite(printable.data(), 1, printable.size(), m_pOut);
    if (bEndsLine) {
        std::fputc('\n', m_pOut);
    }
    // Flushing after each print brings a write error up here; only the first errno is kept.
    if (std::fflush(m_pOut) != 0 && m_nWriteErrno == 0) {
        m_nWriteErrno = errno;
    }
}

// The text is Windows-1252, where 0x80 is the euro sign: in UTF-8 output it is converted,
// otherwise it becomes "?".
std::string ConsoleReport::Printable(std::string_view line) const {
    std::string safe(line);
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        // C0 controls, DEL, and (outside UTF-8) the C1 range that 8-bit terminals obey.
        const bool bControl = (byte < 0x20 && c != '\t') || byte == 0x7F ||
                              (!m_bUtf8 && byte >= 0x80 && byte <= 0x9F);
        if (bControl) {
            c = '?';
        }
    }
    return m_bUtf8 ? Cp1252ToUtf8(safe) : safe;
}
