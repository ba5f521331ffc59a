/*
 * Keeps a single terminal line current by returning to its start and writing over it. The length
 * of the text last shown is the state that Show and Clear share: Show pads a shorter text up to
 * it, and Clear blanks that many columns and resets it to 0.
 */
#include "ProgressLine.h"

#include "common/ProgramText.h"
#include "platform/os/Console.h"

ProgressLine::ProgressLine(FILE* pErr) : m_pErr(platform::IsTerminal(pErr) ? pErr : nullptr) {}

void ProgressLine::Show(uint32_t nAsked, uint32_t nTotal, int nFound) {
    if (m_pErr == nullptr) {
        return;
    }
    // Also true for a total of 0, so an empty sweep shows no line.
    if (nAsked >= nTotal) {
        Clear();
        return;
    }
    char szLine[96];
    const int nLength = std::snprintf(
        szLine, sizeof szLine,
        ProgramInGerman() ? "%lu von %lu Adressen gefragt, %d %s gefunden"
                          : "%lu of %lu addresses asked, %d %s found",
        static_cast<unsigned long>(nAsked), static_cast<unsigned long>(nTotal), nFound,
        nFound == 1 ? ProgramText("device", "Gerät") : ProgramText("devices", "Geräte"));
    // The blanks cover what is left of a longer line before.
    std::fprintf(m_pErr, "\r%s%*s", szLine, m_nShownLength > nLength ? m_nShownLength - nLength : 0,
                 "");
    std::fflush(m_pErr);
    m_nShownLength = nLength;
}

void ProgressLine::Clear() {
    if (m_pErr == nullptr || m_nShownLength == 0) {
        return;
    }
    std::fprintf(m_pErr, "\r%*s\r", m_nShownLength, "");
    std::fflush(m_pErr);
    m_nShownLength = 0;
}
