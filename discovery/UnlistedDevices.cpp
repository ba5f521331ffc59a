#include "discovery/UnlistedDevices.h"

#include "report/Report.h"

void UnlistedDevices::Note(const DeviceEntry& entry) {
    const uint64_t nHash = HashOf(entry);
    for (int i = 0; i < m_nRemembered; ++i) {
        if (m_hashes[i] == nHash) {
            return;
        }
    }
    if (m_nRemembered < kCapacity) {
        m_hashes[m_nRemembered++] = nHash;
    } else {
        m_bSaturated = true;
    }
}

void UnlistedDevices::Report() const {
    const bool bGerman = ReportInGerman();
    if (m_nRemembered == 0) {
        if (m_nDropped > 0) {
            // Devices may be missing from the list without the table being full.
            ReportWrappedF(bGerman
                               ? "WARNING: %lu Datagramme gingen verloren, weil sie schneller "
                                 "kamen, als sie gelesen werden konnten: es k\xF6nnen Ger\xE4te "
                                 "fehlen; bitte nochmal suchen.\r\n"
                               : "WARNING: %lu datagrams were lost because they came faster "
                                 "than they could be read: devices may be missing; search "
                                 "again.\r\n",
                           static_cast<unsigned long>(m_nDropped));
        }
        return;
    }
    const char* pszAtLeast = AtLeast() ? (bGerman ? "mindestens " : "at least ") : "";
    // One device reads differently from several, in both languages.
    const bool bOne = m_nRemembered == 1;
    if (bGerman) {
        ReportWrappedF(bOne ? "WARNING: %s%d weiteres Ger\xE4t hat geantwortet, ist aber nicht "
                              "aufgef\xFChrt: die Liste fasst h\xF6"
                              "chstens %d Ger\xE4te.\r\n"
                            : "WARNING: %s%d weitere Ger\xE4te haben geantwortet, sind aber nicht "
                              "aufgef\xFChrt: die Liste fasst h\xF6"
                              "chstens %d Ger\xE4te.\r\n",
                       pszAtLeast, m_nRemembered, kMaxDevices);
    } else {
        ReportWrappedF(bOne
                           ? "WARNING: %s%d more device answered but is not listed: the list holds "
                             "at most %d devices.\r\n"
                           : "WARNING: %s%d more devices answered but are not listed: the list "
                             "holds at most %d devices.\r\n",
                       pszAtLeast, m_nRemembered, kMaxDevices);
    }
}

uint64_t UnlistedDevices::HashOf(const DeviceEntry& entry) {
    // FNV-1a over the whole record.
    uint64_t nHash = 14695981039346656037ull;
    const auto* pBytes = reinterpret_cast<const unsigned char*>(&entry);
    for (size_t i = 0; i < sizeof entry; ++i) {
        nHash = (nHash ^ pBytes[i]) * 1099511628211ull;
    }
    return nHash;
}
