// A watch's rounds as they happen, heard through the search's sink: a device's events are
// printed when the datagram that shows them arrives, the devices gone when a round ends.
// Errors are printed as they come; a warning that holds round after round is printed
// once, and once more as "cleared" after the first round that no longer gives it.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "Printer.h"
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
    };
    WatchSession(DeviceWatch& watch, Output output) : m_watch(watch), m_output(std::move(output)) {}

    void DeviceAccepted(const DeviceEntry& entry, const DeviceArrival& arrival) override;
    void Message(const SearchMessage& message) override;
    void Waiting() override;

    // The round is over, not cut short: the devices gone, and the warnings that no
    // longer hold.
    void EndRound();
    // The output no longer reaches its reader: the watch ends.
    bool ReaderGone() const { return m_bReaderGone; }

private:
    struct HeldWarning {
        std::string text;
        bool bAboutDevice = false;
        Device device;  // its serial number, address and label
        bool bThisRound = false;
    };

    void Print(const WatchEvent& event);
    void Print(const WatchMessage& message);
    void Delivered();

    DeviceWatch& m_watch;
    Output m_output;
    // The warnings of this round and the last, by their text and the device's identity.
    std::unordered_map<std::string, HeldWarning> m_warnings;
    bool m_bReaderGone = false;
};
