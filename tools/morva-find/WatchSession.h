// A watch's rounds as they happen, heard through the search's sink: a device's events are
// printed when the datagram that shows them arrives, the devices gone when a round ends.
// Errors are printed as they come; a warning that holds round after round is printed
// once, and once more as "cleared" after the first round that no longer gives it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <unordered_map>

#include "Printer.h"
#include "PrometheusFile.h"
#include "Watch.h"
#include "discovery/SearchSink.h"

class WatchSession : public SearchSink {
public:
    struct Output {
        Printer* pPrinter;
        std::function<std::string()> now;  // the time a line gives (Watch.h's WatchTime)
        // Whether everything printed so far reached the reader (flushed and checked).
        std::function<bool()> delivered;
        // Whether the reader has gone, asked while a round waits for datagrams.
        std::function<bool()> readerGone;
        // --prometheus: the metrics file, replaced after every round; else null.
        PrometheusFile* pMetrics = nullptr;
        // What goes to standard error: a metrics file that cannot be written, and when
        // it can again.
        std::function<void(const std::string&)> tell = {};
    };
    WatchSession(DeviceWatch& watch, Output output) : m_watch(watch), m_output(std::move(output)) {}

    void DeviceAccepted(const DeviceEntry& entry, const DeviceArrival& arrival) override;
    void Message(const SearchMessage& message) override;
    void DevicesLeftOut(size_t nDevices, bool bAtLeast) override;
    void DatagramsLost(unsigned long nDatagrams) override;
    void Waiting() override;

    // The devices present from the start (a baseline's), for the metrics.
    void StartWith(const std::vector<Device>& devices);

    // The round is over, not cut short: the devices gone, the warnings that no longer
    // hold, and the metrics file (dSeconds: how long the round took).
    void EndRound(double dSeconds);
    // The output no longer reaches its reader: the watch ends.
    bool ReaderGone() const { return m_bReaderGone; }

private:
    struct HeldWarning {
        std::string text;
        bool bAboutDevice = false;
        Device device;  // its serial number, address and label
        bool bThisRound = false;
    };

    void WriteMetrics(double dSeconds);
    void Print(const WatchEvent& event);
    void Print(const WatchMessage& message);
    void Delivered();

    DeviceWatch& m_watch;
    Output m_output;
    // The warnings of this round and the last, by their text and the device's identity.
    std::unordered_map<std::string, HeldWarning> m_warnings;
    bool m_bReaderGone = false;
    std::chrono::steady_clock::time_point m_lastLook{};  // of Waiting at the output
    SearchFigures m_round;                               // the round under way's, for the metrics
    bool m_bMetricsFailed = false;                       // the last write of the metrics failed
};
