#include "WatchSession.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "common/ProgramText.h"
#include "discovery/DeviceEntry.h"

void WatchSession::DeviceAccepted(const DeviceEntry& entry, const DeviceArrival& arrival) {
    Device device = DeviceOf(entry, arrival);
    ++m_round.nListed;
    // A device as it was keeps its series: only one that changed, or that has no series of
    // its own hearing yet (new, down, or as a list named it), gets it anew; a round costs
    // the metrics nothing for each device that stays as it was.
    PrometheusFile* pMetrics = m_output.pMetrics;
    std::optional<Device> unheard;
    if (pMetrics != nullptr && !pMetrics->HasHeardSeries(device)) {
        unheard = device;
    }
    const std::vector<WatchEvent> events = m_watch.Heard(std::move(device));
    if (pMetrics != nullptr && !events.empty()) {
        pMetrics->Up(events.front().device);
    } else if (unheard) {
        pMetrics->Up(*unheard, m_watch.LabelOf(*unheard));
    }
    for (const WatchEvent& event : events) {
        Print(event);
    }
}

void WatchSession::StartWith(const std::vector<Device>& devices) {
    if (m_output.pMetrics != nullptr) {
        for (const Device& device : devices) {
            m_output.pMetrics->Up(device);
        }
    }
}

void WatchSession::DevicesLeftOut(size_t nDevices, bool /*bAtLeast*/) {
    m_round.nLeftOut = nDevices;
}

void WatchSession::DatagramsLost(unsigned long nDatagrams) {
    m_round.nDatagramsLost = nDatagrams;
}

void WatchSession::Message(const SearchMessage& message) {
    if (message.kind == MessageKind::Note) {
        return;
    }
    if (message.kind == MessageKind::Error) {
        ++m_round.nErrors;
        Print(WatchMessage{WatchMessage::Kind::Error, std::string(message.text)});
        return;
    }
    ++m_round.nWarnings;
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

// Asked at every pass of the wait, a datagram's each: the output is looked at only every
// 50 ms, a system call that a round of thousands of devices would else make thousands of
// times.
void WatchSession::Waiting() {
    const auto now = std::chrono::steady_clock::now();
    if (m_bReaderGone || now - m_lastLook < std::chrono::milliseconds(50)) {
        return;
    }
    m_lastLook = now;
    m_bReaderGone = m_output.readerGone();
}

void WatchSession::EndRound(double dSeconds) {
    for (const WatchEvent& event : m_watch.EndRound()) {
        if (m_output.pMetrics != nullptr) {
            m_output.pMetrics->Down(event.device);
        }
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
    WriteMetrics(dSeconds);
    m_round = {};
}

// A write that fails keeps the file before it whole: said once, and once more when
// writing works again; the watch goes on.
void WatchSession::WriteMetrics(double dSeconds) {
    if (m_output.pMetrics == nullptr) {
        return;
    }
    m_round.dSeconds = dSeconds;
    m_round.nEndedAt = static_cast<long long>(std::time(nullptr));
    std::string reason;
    const bool bWritten = m_output.pMetrics->Write(m_round, reason);
    if (!bWritten && !m_bMetricsFailed) {
        m_output.tell(ProgramText("cannot write the metrics file '", "die Metrikdatei '") +
                      m_output.pMetrics->Path() +
                      ProgramText("': ", "' l\xC3\xA4sst sich nicht schreiben: ") + reason +
                      ProgramText("; the file before stays whole, and the watch goes on",
                                  "; die Datei davor bleibt ganz, die Beobachtung geht weiter"));
    } else if (bWritten && m_bMetricsFailed) {
        m_output.tell(ProgramText("the metrics file '", "die Metrikdatei '") +
                      m_output.pMetrics->Path() +
                      ProgramText("' is written again", "' wird wieder geschrieben"));
    }
    m_bMetricsFailed = !bWritten;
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
