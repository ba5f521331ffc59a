// The search result as CSV for spreadsheets (RFC 4180): a header row naming the JSON's
// device fields, then one row per listed device in the table's order, UTF-8, CR LF line ends.
#pragma once

#include <string>

#include <vector>

#include "Baseline.h"
#include "discovery/DeviceListing.h"
#include "platform/net/WinSock.h"

// With pWeb (--check-web), a last column "web" holds each device's answer (WebCheck.h).
// With pBaseline (--baseline), the columns "baseline" and "label" follow, and a row for
// each of the baseline's devices that did not answer ("missing").
std::string DevicesAsCsv(const std::vector<ListedDevice>& devices,
                         const std::vector<ws::TcpAnswer>* pWeb = nullptr,
                         const BaselineComparison* pBaseline = nullptr);
