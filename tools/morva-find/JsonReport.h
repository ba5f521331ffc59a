// The search result as one JSON object, for scripts:
// {"devices":[{...}],"not_listed":N,"not_listed_at_least":B,"errors":N,"warnings":N,
// "messages":[{...}]}, devices in the table's order, messages in the order written, texts in
// UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Baseline.h"
#include "ConsoleReport.h"
#include "TextSink.h"
#include "discovery/DeviceListing.h"
#include "platform/net/WinSock.h"

// A JSON string of Windows-1252 text: UTF-8, quoted, escaped.
std::string JsonString(std::string_view cp1252Text);
// A device's fields (DeviceValuesOf) as the members of a JSON object, without braces.
std::string JsonDeviceMembers(const std::vector<std::string>& values);

// The listed devices, with the search's count of those not listed. With pWeb
// (--check-web), each device also has "web": its answer (WebCheck.h).
// With pBaseline (--baseline), each device also has "baseline" (its status) and "label"
// (the baseline's), and "missing" lists the baseline's devices that did not answer.
// Written to the sink piece by piece, a device at a time.
void WriteDevicesAsJson(const TextSink& write, const std::vector<ListedDevice>& devices,
                        const CDeviceInfo& info, int nErrors, int nWarnings,
                        const std::vector<ReportMessage>& messages,
                        const std::vector<ws::TcpAnswer>* pWeb = nullptr,
                        const BaselineComparison* pBaseline = nullptr);
// The same, as one text.
std::string DevicesAsJson(const std::vector<ListedDevice>& devices, const CDeviceInfo& info,
                          int nErrors, int nWarnings, const std::vector<ReportMessage>& messages,
                          const std::vector<ws::TcpAnswer>* pWeb = nullptr,
                          const BaselineComparison* pBaseline = nullptr);
