/*
 * Keeps one up-or-down series per device identity across searches and renders them, with the
 * figures of the last search, as the text that replaces the file. Up and Down change the map and
 * keep m_nDown equal to the number of entries at 0, which is what bounds the map. Labels are built
 * when a device's state is recorded, so Text just joins finished strings. An entry with empty
 * labels is one that operator[] has just made; both methods rely on that to tell a new device from
 * a known one.
 */
#include "PrometheusFile.h"

#include <cstdio>

#include "platform/os/NamedFile.h"

namespace {

// More devices down than any plant has (a search lists 65,536 at the most): past this the
// series of the devices down are dropped, so a watch of devices that come and go with
// new identities keeps a bounded file.
constexpr size_t kMostDown = 4 * 65536;

// A label value as the format takes it, appended: backslash and double quote escaped; a
// control character shows as "?", as in the report (so no line end needs escaping).
void AppendLabelValue(std::string& text, const std::string& utf8) {
    for (const char c : utf8) {
        // Compared unsigned, so the bytes of a UTF-8 sequence (0x80 and up) pass unchanged; as
        // negative chars they would fall below 0x20 and turn into "?".
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            text += '\\';
        }
        text += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
}

std::string LabelValue(const std::string& utf8) {
    std::string value;
    AppendLabelValue(value, utf8);
    return value;
}

// The format allows one HELP and one TYPE line per metric name, ahead of its samples, so call this
// once and then write all samples of that name together.
void Header(std::string& text, const char* pszName, const char* pszHelp) {
    text += "# HELP ";
    text += pszName;
    text += ' ';
    text += pszHelp;
    text += "\n# TYPE ";
    text += pszName;
    text += " gauge\n";
}

std::string Number(double dValue) {
    char szValue[32];
    // 17 significant digits bring any double back exactly, at the price of looks: 0.1 is written
    // as 0.10000000000000001.
    std::snprintf(szValue, sizeof szValue, "%.17g", dValue);
    return szValue;
}

}  // namespace

std::string PrometheusFile::LabelsOf(const Device& device, const std::string& label) const {
    std::string labels;
    labels.reserve(256);
    if (!m_site.empty()) {
        labels += "site=\"";
        AppendLabelValue(labels, m_site);
        labels += "\",";
    }
    // The values are references into device and label, so the table copies no text and must not
    // outlive this call.
    const struct {
        const char* pszName;
        const std::string& value;
    } fields[] = {
        {"serial_number", device.serialNumber},
        {"model", device.model},
        {"firmware_version", device.firmwareVersion},
        {"ipv4_address", device.ipv4Address},
        {"host_name", device.hostName},
        {"dns_name", device.dnsName},
        {"interface", device.interfaceName},
        {"label", label},
    };
    for (const auto& field : fields) {
        labels += field.pszName;
        labels += "=\"";
        labels += LabelValue(field.value);
        labels += "\",";
    }
    // Each pair ends in a comma, so the last one comes off. The fields are written even when empty
    // (label=""), so the result is never empty, which the test for a new entry needs.
    labels.pop_back();
    return labels;
}

void PrometheusFile::Up(const Device& device) {
    Up(device, device.label);
}

bool PrometheusFile::HasHeardSeries(const Device& device) const {
    // find, not operator[]: asking about an unknown device must not create an entry for it.
    const auto it = m_devices.find(IdentityOf(device));
    return it != m_devices.end() && it->second.bUp && it->second.bHeard;
}

void PrometheusFile::Up(const Device& device, const std::string& label) {
    Series& series = m_devices[IdentityOf(device)];
    // Must run before labels and bUp are overwritten: only a known device that was at 0 is in the
    // count, and a new entry was never counted.
    m_nDown -= !series.labels.empty() && !series.bUp ? 1 : 0;
    series.labels = LabelsOf(device, label);
    series.bUp = true;
    // A listed device has its source port; a list's has none.
    series.bHeard = !device.sourcePort.empty();
}

void PrometheusFile::Down(const Device& device) {
    Series& series = m_devices[IdentityOf(device)];
    // A second Down for the same device changes no count, since its entry has labels and is
    // already at 0.
    if (series.labels.empty() || series.bUp) {
        ++m_nDown;
    }
    // What it was last seen as; a baseline's device as the list names it.
    if (series.labels.empty()) {
        series.labels = LabelsOf(device, device.label);
    }
    series.bUp = false;
    // The 262,145th device down empties the map of all entries at 0, the one just added included;
    // those at 1 stay. The reference series may dangle after the loop, so don't use it below.
    if (m_nDown > kMostDown) {
        for (auto it = m_devices.begin(); it != m_devices.end();) {
            it = it->second.bUp ? std::next(it) : m_devices.erase(it);
        }
        m_nDown = 0;
    }
}

std::string PrometheusFile::Text(const SearchFigures& figures) const {
    // The site comes in two forms: bare, to be joined with other labels, and in braces for metrics
    // without labels of their own. Site A gives site="A" and {site="A"}; without a site both are
    // empty and the metric name stands alone.
    const std::string site = m_site.empty() ? "" : "site=\"" + LabelValue(m_site) + "\"";
    const std::string scalarLabels = site.empty() ? "" : "{" + site + "}";
    std::string text;
    text.reserve(m_devices.size() * 200 + 2048);
    Header(text, "morva_device_up",
           "Whether the device answered: 1, or 0 for a device of the baseline that did not "
           "answer and one that the watch saw go.");
    for (const auto& entry : m_devices) {
        text += "morva_device_up{";
        text += entry.second.labels;
        text += entry.second.bUp ? "} 1\n" : "} 0\n";
    }
    const auto gauge = [&](const char* pszName, const char* pszHelp, const std::string& value) {
        Header(text, pszName, pszHelp);
        text += pszName + scalarLabels + " " + value + "\n";
    };
    gauge("morva_devices", "The devices the last search listed.", std::to_string(figures.nListed));
    gauge("morva_devices_not_listed",
          "The devices that answered the last search but are not listed (beyond its ceiling).",
          std::to_string(figures.nLeftOut));
    if (figures.byStatus) {
        Header(text, "morva_baseline_devices",
               "The devices by their status against the baseline: same, new, moved, changed, "
               "missing.");
        // With site A and two new devices: morva_baseline_devices{site="A",status="new"} 2.
        for (const auto& [status, nCount] : *figures.byStatus) {
            text += "morva_baseline_devices{" + (site.empty() ? "" : site + ",") + "status=\"" +
                    status + "\"} " + std::to_string(nCount) + "\n";
        }
    }
    gauge("morva_search_duration_seconds", "How long the last search took.",
          Number(figures.dSeconds));
    gauge("morva_search_errors", "The errors of the last search.", std::to_string(figures.nErrors));
    gauge("morva_search_warnings", "The warnings of the last search.",
          std::to_string(figures.nWarnings));
    gauge("morva_search_datagrams_lost", "The datagrams the system dropped during the last search.",
          std::to_string(figures.nDatagramsLost));
    gauge("morva_last_search_timestamp_seconds",
          "When the last search ended, in seconds since 1970.", std::to_string(figures.nEndedAt));
    return text;
}

bool PrometheusFile::Write(const SearchFigures& figures, std::string& reason) const {
    return platform::ReplaceNamedFile(m_path.c_str(), Text(figures), reason);
}
