#include "ConsoleReport.h"

#include <cstdio>

#include "platform/Cp1252.h"

ConsoleReport::ConsoleReport(FILE* pOut, bool bUtf8) : m_pOut(pOut), m_bUtf8(bUtf8) {}

FILE* ConsoleReport::OpenMirror() {
    cookie_io_functions_t functions{};
    functions.write = [](void* pCookie, const char* pBuffer, size_t nSize) -> ssize_t {
        static_cast<ConsoleReport*>(pCookie)->Write(std::string_view(pBuffer, nSize));
        return static_cast<ssize_t>(nSize);
    };
    FILE* pMirror = fopencookie(this, "w", functions);
    if (pMirror != nullptr) {
        // Unbuffered, so every line is printed the moment the search writes it.
        std::setvbuf(pMirror, nullptr, _IONBF, 0);
    }
    return pMirror;
}

void ConsoleReport::Write(std::string_view text) {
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
    if (line.substr(0, 5) == "ERROR") {
        m_bSawErrorLine = true;
    }
    if (m_pOut == nullptr) {
        return;
    }
    const std::string printable = Printable(line);
    std::fwrite(printable.data(), 1, printable.size(), m_pOut);
    if (bEndsLine) {
        std::fputc('\n', m_pOut);
    }
    std::fflush(m_pOut);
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
