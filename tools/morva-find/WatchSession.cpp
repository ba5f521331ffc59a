#include "WatchSession.h"

#include "discovery/DeviceEntry.h"

void WatchSession::DeviceAccepted(const DeviceEntry& entry, const DeviceArrival& arrival) {
    for (const WatchEvent& event : m_watch.Heard(DeviceOf(entry, arrival))) {
        Print(event);
    }
}

void WatchSession::Message(const SearchMessage& message) {
    if (message.kind == MessageKind::Note) {
        return;
    }
    if (message.kind == MessageKind::Error) {
        Print(WatchMessage{WatchMessage::Kind::Error, std::string(message.text)});
        return;
    }
    HeldWarning warning;
    warning.text = message.text;
    std::string key = warning.text;
    if (message.pDevice != nullptr) {
        warning.bAboutDevice = true;
        warning.device = m_watch.Named(*message.pDevice);
        key += '\n' + IdentityOf(warning.device);
    }
    const auto [it, bNew] = m_warnings.try_emplace(std::move(key), std::move(warning));
    if (it->second.bThisRound) {
        return;  // given twice in one round
    }
    it->second.bThisRound = true;
    if (bNew) {
        Print(WatchMessage{WatchMessage::Kind::Warning, it->second.text,
                           it->second.bAboutDevice ? &it->second.device : nullptr});
    }
}

void WatchSession::Waiting() {
    if (!m_bReaderGone && m_output.readerGone()) {
        m_bReaderGone = true;
    }
}

void WatchSession::EndRound() {
    for (const WatchEvent& event : m_watch.EndRound()) {
        Print(event);
    }
    for (auto it = m_warnings.begin(); it != m_warnings.end();) {
        HeldWarning& warning = it->second;
        if (warning.bThisRound) {
            warning.bThisRound = false;
            ++it;
            continue;
        }
        Print(WatchMessage{WatchMessage::Kind::Cleared, warning.text,
                           warning.bAboutDevice ? &warning.device : nullptr});
        it = m_warnings.erase(it);
    }
}

void WatchSession::Print(const WatchEvent& event) {
    if (!m_bReaderGone) {
        m_output.pPrinter->PrintWatchEvent(m_output.now(), event);
        Delivered();
    }
}

void WatchSession::Print(const WatchMessage& message) {
    if (!m_bReaderGone) {
        m_output.pPrinter->PrintWatchMessage(m_output.now(), message);
        Delivered();
    }
}

void WatchSession::Delivered() {
    if (!m_output.delivered()) {
        m_bReaderGone = true;
    }
}
