// The CSV printer (the dialect of Csv.h, UTF-8). A single search: a header row naming
// the JSON's device fields, then a row for each listed device in the listing's order
// (with a baseline, "baseline" and "label" columns and a row for each missing device);
// the search's errors and warnings, which CSV has no place for, go to the error sink. A
// watch: a header, then a row for each event and message, "time" and "event" first.
#pragma once

#include <string>

#include "Printer.h"

// A device's fields as the cells of a CSV row, without the line end.
std::string CsvDeviceCells(const Device& device);

class CsvPrinter : public Printer {
public:
    // site: a "site" column first, in every row.
    CsvPrinter(TextSink out, TextSink err, std::string site = {})
        : m_out(std::move(out)), m_err(std::move(err)), m_site(std::move(site)) {}

    // Written a row at a time: the text is never held whole, however many devices.
    void PrintSearch(const SearchResult& result) override;
    void PrintWatchStart() override;
    void PrintWatchEvent(const std::string& time, const WatchEvent& event) override;
    void PrintWatchMessage(const std::string& time, const WatchMessage& message) override;

private:
    // Writes a row, the site's cell first where there is a site.
    void Row(const std::string& cells);

    TextSink m_out;
    TextSink m_err;
    std::string m_site;
};
