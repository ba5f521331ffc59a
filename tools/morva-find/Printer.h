// One printer per output format (text, JSON and JSON Lines, CSV), behind one interface:
// each prints a single search's list with its comparison with a baseline, and a watch's
// events and messages. They take the search's results as typed data: the listed devices
// (Device.h), what the search told (SearchRecord.h), the web check's answers and the
// comparison.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Baseline.h"
#include "SearchRecord.h"
#include "TextSink.h"
#include "Watch.h"
#include "platform/net/WinSock.h"

// The listed devices stay the search's records: a printer makes each one's Device as it
// prints it, so memory does not grow with a copy of every device.
struct SearchResult {
    const std::vector<ListedDevice>& listed;  // in the listing's order
    const SearchRecord& record;
    const std::vector<ws::TcpAnswer>* pWeb = nullptr;  // --check-web: one for each device
    const BaselineComparison* pBaseline = nullptr;     // --baseline
    const char* pszBaselineFile = "";                  // as the command line named it
    double dSeconds = 0;                               // how long the search took, all told
};

class Printer {
public:
    virtual ~Printer() = default;

    // A single search, once it is over. The text printer writes into the report, after
    // the search's own lines; the others print the whole list.
    virtual void PrintSearch(const SearchResult& result) = 0;
    // A watch: before its first round (CSV's header row); then each event and each of a
    // round's errors and warnings, a line each, with its time.
    virtual void PrintWatchStart() {}
    virtual void PrintWatchEvent(const std::string& time, const WatchEvent& event) = 0;
    virtual void PrintWatchMessage(const std::string& time, const WatchMessage& message) = 0;
};

enum class OutputFormat { Text, Json, Csv };

// The printer of a format, writing to out. Text goes in UTF-8 where bUtf8 says so, else
// in Windows-1252 (JSON and CSV are always UTF-8). err takes what CSV has no place for:
// the search's errors and warnings. site (--site, UTF-8): the name each output gives its
// devices and lines, so that the lists of many sites merge; empty: none.
std::unique_ptr<Printer> MakePrinter(OutputFormat format, TextSink out, TextSink err, bool bUtf8,
                                     std::string site = {});
