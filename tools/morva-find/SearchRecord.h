// What a search told morva-find through its sink (discovery/SearchSink.h): its messages in
// the order written, the devices it left out, and its sweep's progress on the terminal.
// The printers and the exit status take what happened from here, never from the report.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ProgressLine.h"
#include "discovery/SearchSink.h"

struct RecordedMessage {
    MessageKind kind;
    std::string text;      // the report's line, Windows-1252, without its line end
    std::string location;  // an error's, else empty
    // A warning about one device: its serial number and address (UTF-8); else empty.
    std::string serialNumber;
    std::string ipv4Address;
};

// "error", "warning" or "verbose", as JSON and CSV name a message's kind.
const char* MessageKindName(MessageKind kind);

class SearchRecord : public SearchSink {
public:
    // pProgress may be empty: no progress shown.
    explicit SearchRecord(ProgressLine* pProgress = nullptr) : m_pProgress(pProgress) {}

    void Message(const SearchMessage& message) override;
    void DevicesLeftOut(size_t nDevices, bool bAtLeast) override;
    void DatagramsLost(unsigned long nDatagrams) override { m_nDatagramsLost = nDatagrams; }
    void SweepProgress(uint32_t nAsked, uint32_t nTotal, int nFound) override;

    // Forgets what the searches told so far: a watch takes it round by round.
    void Clear();

    const std::vector<RecordedMessage>& Messages() const { return m_messages; }
    int Errors() const { return m_nErrors; }
    int Warnings() const { return m_nWarnings; }
    size_t LeftOut() const { return m_nLeftOut; }
    bool LeftOutAtLeast() const { return m_bLeftOutAtLeast; }
    unsigned long DatagramsLostCount() const { return m_nDatagramsLost; }

private:
    ProgressLine* m_pProgress;
    std::vector<RecordedMessage> m_messages;
    int m_nErrors = 0;
    int m_nWarnings = 0;
    size_t m_nLeftOut = 0;
    bool m_bLeftOutAtLeast = false;
    unsigned long m_nDatagramsLost = 0;
};
