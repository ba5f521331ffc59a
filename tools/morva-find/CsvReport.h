// The search result as CSV for spreadsheets (RFC 4180): a header row naming the JSON's
// device fields, then one row per listed device in the table's order, UTF-8, CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include <vector>

#include "Baseline.h"
#include "TextSink.h"
#include "discovery/DeviceListing.h"
#include "platform/net/WinSock.h"

// With pWeb (--check-web), a last column "web" holds each device's answer (WebCheck.h).
// A CSV field of Windows-1252 text: UTF-8, quoted where it must be, a formula-looking
// text behind an apostrophe.
std::string CsvField(std::string_view cp1252Text);
// A device's fields (DeviceValuesOf) as the cells of a CSV row, without the line end.
std::string CsvDeviceFields(const std::vector<std::string>& values);

// With pBaseline (--baseline), the columns "baseline" and "label" follow, and a row for
// each of the baseline's devices that did not answer ("missing"). Written to the sink a
// row at a time.
void WriteDevicesAsCsv(const TextSink& write, const std::vector<ListedDevice>& devices,
                       const std::vector<ws::TcpAnswer>* pWeb = nullptr,
                       const BaselineComparison* pBaseline = nullptr);
// The same, as one text.
std::string DevicesAsCsv(const std::vector<ListedDevice>& devices,
                         const std::vector<ws::TcpAnswer>* pWeb = nullptr,
                         const BaselineComparison* pBaseline = nullptr);
