/*
 * Counts datagrams that did not fit the receive buffer and sums them up in one warning. Note files
 * each under its sender while a slot holds that address or is still free, and otherwise under a
 * common count. Report reads the counts without clearing them and sends the finished line through
 * ReportWarningLine. The total always equals the slot counts plus m_nOthers, so it is exact even
 * where the number of further senders is only an upper bound.
 */
#include "discovery/OversizedDatagrams.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "discovery/DiscoveryProtocol.h"
#include "discovery/ReportMessage.h"
#include "report/Report.h"

void OversizedDatagrams::Note(const SOCKADDR_IN& sender) {
    ++m_nDatagrams;
    for (int i = 0; i < m_nSenders; ++i) {
        // Compares the address without the port, so datagrams from two ports of one host share a
        // slot.
        if (std::memcmp(m_senders[i].address.s_b, sender.sin_addr.s_b, 4) == 0) {
            ++m_senders[i].nDatagrams;
            return;
        }
    }
    if (m_nSenders < kNamed) {
        m_senders[m_nSenders++] = Sender{sender.sin_addr, 1};
    } else {
        ++m_nOthers;  // a sender seen again past the first few counts again: "at most"
    }
}

void OversizedDatagrams::Report() const {
    if (m_nDatagrams == 0) {
        return;
    }
    const bool bGerman = ReportInGerman();
    std::string senders;
    for (int i = 0; i < m_nSenders; ++i) {
        char szSender[64];
        // A system that did not say who sent it leaves the address zero.
        char szAddress[32];
        if (std::memcmp(m_senders[i].address.s_b, "\0\0\0\0", 4) == 0) {
            std::snprintf(szAddress, sizeof szAddress, "%s",
                          bGerman ? "einem unbekannten Absender" : "an unknown sender");
        } else {
            ws::inet_ntop(ws::WS_AF_INET, &m_senders[i].address, szAddress, sizeof szAddress);
        }
        std::snprintf(szSender, sizeof szSender, m_senders[i].nDatagrams == 1 ? "%s" : "%s (%lu)",
                      szAddress, m_senders[i].nDatagrams);
        if (i > 0) {
            // The "and" goes before the last name only when no count of others follows: "A, B and
            // C", but "A, B, C, D and at most 2 more".
            senders += i + 1 == m_nSenders && m_nOthers == 0 ? (bGerman ? " und " : " and ") : ", ";
        }
        senders += szSender;
    }
    if (m_nOthers > 0) {
        char szOthers[64];
        std::snprintf(szOthers, sizeof szOthers,
                      bGerman ? " und h\xF6"
                                "chstens %lu weiteren"
                              : " and at most %lu more",
                      m_nOthers);
        senders += szOthers;
    }
    if (bGerman) {
        ReportWarningLine(
            m_nDatagrams == 1
                ? "WARNING: %lu Datagramm von %s war l\xE4nger als %d Byte und wurde "
                  "\xFC"
                  "bersprungen: keine Antwort eines Ger\xE4ts ist so lang.\r\n"
                : "WARNING: %lu Datagramme von %s waren l\xE4nger als %d Byte und wurden "
                  "\xFC"
                  "bersprungen: keine Antwort eines Ger\xE4ts ist so lang.\r\n",
            m_nDatagrams, senders.c_str(), kMaxReplyLength);
    } else {
        ReportWarningLine(
            m_nDatagrams == 1
                ? "WARNING: %lu datagram from %s was longer than %d bytes and was skipped: "
                  "no device's reply is that long.\r\n"
                : "WARNING: %lu datagrams from %s were longer than %d bytes and were "
                  "skipped: no device's reply is that long.\r\n",
            m_nDatagrams, senders.c_str(), kMaxReplyLength);
    }
}
