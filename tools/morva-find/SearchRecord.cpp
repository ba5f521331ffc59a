/*
 * Collects what a search tells its sink as plain data, to be read once the search is over.
 * Messages add up, with their error and warning counts kept in step, while the counts of devices
 * left out and datagrams lost are replaced by each call. Progress is passed on and not stored.
 */
#include "SearchRecord.h"

#include "Device.h"

const char* MessageKindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return "error";
        case MessageKind::Warning:
            return "warning";
        case MessageKind::Note:
            break;
    }
    return "verbose";
}

void SearchRecord::Message(const SearchMessage& message) {
    // The texts become strings of the record's own, so it does not depend on how long the message
    // lives.
    RecordedMessage recorded{
        message.kind, std::string(message.text), std::string(message.location), {}, {}};
    if (message.pDevice != nullptr) {
        const Device about = NamedDevice(*message.pDevice);
        recorded.serialNumber = about.serialNumber;
        recorded.ipv4Address = about.ipv4Address;
    }
    m_messages.push_back(std::move(recorded));
    m_nErrors += message.kind == MessageKind::Error ? 1 : 0;
    m_nWarnings += message.kind == MessageKind::Warning ? 1 : 0;
}

void SearchRecord::DevicesLeftOut(size_t nDevices, bool bAtLeast) {
    m_nLeftOut = nDevices;
    m_bLeftOutAtLeast = bAtLeast;
}

void SearchRecord::SweepProgress(uint32_t nAsked, uint32_t nTotal, int nFound) {
    if (m_pProgress != nullptr) {
        m_pProgress->Show(nAsked, nTotal, nFound);
    }
}

// Every member returns to its initial value except the progress line, which is handed on.
void SearchRecord::Clear() {
    *this = SearchRecord(m_pProgress);
}
