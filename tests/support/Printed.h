// What morva-find's printers print for a search, as one text, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Printer.h"

namespace test {

// A single search's output in JSON or CSV (the text printer writes into the registered
// report instead, which the caller reads there). What goes to standard error is appended
// to *pErr when given.
inline std::string Printed(OutputFormat format, const std::vector<ListedDevice>& listed,
                           const SearchRecord& record = SearchRecord(),
                           const std::vector<ws::TcpAnswer>* pWeb = nullptr,
                           const BaselineComparison* pBaseline = nullptr,
                           std::string* pErr = nullptr, const std::string& site = {}) {
    std::string out;
    const auto pPrinter = MakePrinter(
        format, [&out](std::string_view text) { out += text; },
        [pErr](std::string_view text) {
            if (pErr != nullptr) {
                *pErr += text;
            }
        },
        true, site);
    pPrinter->PrintSearch({listed, record, pWeb, pBaseline, "list.csv"});
    return out;
}

}  // namespace test
