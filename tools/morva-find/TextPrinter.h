// The text printer. A single search's report is printed as it grows (ConsoleReport.h);
// once the search is over, this printer adds its last lines to the report: each device's
// web page, and the comparison with a baseline, a line for each difference and one that
// counts them. A watch: a line for each event and message, with its time.
#pragma once

#include <string>

#include "Printer.h"

class TextPrinter : public Printer {
public:
    // site: named in the report's sum and after each watch line's time.
    TextPrinter(TextSink out, bool bUtf8, std::string site = {})
        : m_out(std::move(out)), m_bUtf8(bUtf8), m_site(std::move(site)) {}

    void PrintSearch(const SearchResult& result) override;
    void PrintWatchEvent(const std::string& time, const WatchEvent& event) override;
    void PrintWatchMessage(const std::string& time, const WatchMessage& message) override;

private:
    // A line of UTF-8 text, in the terminal's encoding.
    void PrintLine(const std::string& utf8);
    // " [Halle 3]" after a watch line's time, or nothing.
    std::string SiteTag() const;

    TextSink m_out;
    bool m_bUtf8;
    std::string m_site;
};
