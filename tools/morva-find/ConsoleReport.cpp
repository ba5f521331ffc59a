#include "ConsoleReport.h"

#include <cerrno>
#include <cstdio>

#include "platform/text/Cp1252.h"

ConsoleReport::ConsoleReport(FILE* pOut, bool bUtf8) : m_pOut(pOut), m_bUtf8(bUtf8) {}

bool ConsoleReport::SawError() const {
    for (const ReportMessage& message : m_messages) {
        if (message.kind == "error") {
            return true;
        }
    }
    return false;
}

// The search writes each of its messages as a write of its own that begins the line;
// a device's text is never one (it is inside the write that begins "Found"), so no
// reply can pass for a message, whatever lines it holds.
void ConsoleReport::NoteMessage(std::string_view text) {
    if (m_pCollecting != nullptr) {
        const size_t nEnd = text.find_first_of("\r\n");
        m_pCollecting->append(text.substr(0, nEnd));
        if (nEnd != std::string_view::npos) {
            m_pCollecting = nullptr;
        }
        return;
    }
    if (!m_strPending.empty()) {
        return;  // the write goes on a line that began earlier
    }
    const size_t nStart = text.find_first_not_of("\r\n");
    if (nStart == std::string_view::npos) {
        return;
    }
    text.remove_prefix(nStart);
    const auto begins = [&](std::string_view prefix) {
        return text.substr(0, prefix.size()) == prefix;
    };
    std::string* pLine = nullptr;
    if (begins("ERROR")) {
        pLine = &m_messages.emplace_back(ReportMessage{"error", "", ""}).text;
    } else if (begins("WARNING")) {
        pLine = &m_messages.emplace_back(ReportMessage{"warning", "", ""}).text;
    } else if (begins("IPv4 broadcast") || begins("IPv4 unicast")) {
        pLine = &m_messages.emplace_back(ReportMessage{"verbose", "", ""}).text;
    } else if (begins(" in ") && !m_messages.empty() && m_messages.back().kind == "error" &&
               m_messages.back().location.empty()) {
        text.remove_prefix(1);
        pLine = &m_messages.back().location;
    }
    if (pLine != nullptr) {
        m_pCollecting = pLine;
        NoteMessage(text);
    }
}

void ConsoleReport::Write(std::string_view text) {
    NoteMessage(text);
    m_strPending.append(text);
    size_t nLineFeed;
    while ((nLineFeed = m_strPending.find('\n')) != std::string::npos) {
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
    if (std::fflush(m_pOut) != 0 && m_nWriteErrno == 0) {
        m_nWriteErrno = errno;
    }
}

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
