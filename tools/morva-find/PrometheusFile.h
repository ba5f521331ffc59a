// --prometheus FILE: what a search found, in Prometheus' text exposition format, for the
// textfile collector of the node exporter (Linux) or of windows_exporter (Windows), which
// read every *.prom file of a folder at each scrape. The file is replaced whole after
// each search (platform/os/NamedFile.h), so a scrape never reads half of one. It holds no
// timestamps, and its series stay bounded: a device's labels identify and describe it
// (serial number, model, firmware, address, names, interface, a baseline's label, the
// site), nothing that changes from round to round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "Baseline.h"
#include "Device.h"

// What one search (a watch's round) came to, beside its devices.
struct SearchFigures {
    size_t nListed = 0;
    size_t nLeftOut = 0;  // answered, not listed
    int nErrors = 0;
    int nWarnings = 0;
    unsigned long nDatagramsLost = 0;
    double dSeconds = 0;     // how long the search took
    long long nEndedAt = 0;  // when it ended, seconds since 1970
    // With a baseline: the devices by status (same, new, moved, changed, missing).
    std::optional<std::map<std::string, size_t>> byStatus;
};

class PrometheusFile {
public:
    // path: as the command line names it; site: --site, or empty.
    PrometheusFile(std::string path, std::string site)
        : m_path(std::move(path)), m_site(std::move(site)) {}

    // A device that answered: its series, 1. One whose fields changed gets a new series,
    // and the old one goes.
    void Up(const Device& device);
    // The same with the label a baseline gives it.
    void Up(const Device& device, const std::string& label);
    // Whether the device has a series of 1 made from its hearing (by Up from a listed
    // device): a device heard again as it was needs no new one.
    bool HasHeardSeries(const Device& device) const;
    // A device that did not answer: a baseline's missing one, one a watch saw go. Its
    // series stays, 0, so that an alert can fire on it, until it answers again.
    void Down(const Device& device);

    std::string Text(const SearchFigures& figures) const;
    // Replaces the file with Text. False, with the system's reason: the file is as before.
    bool Write(const SearchFigures& figures, std::string& reason) const;

    const std::string& Path() const { return m_path; }

private:
    struct Series {
        std::string labels;  // site="A",serial_number="S1",...
        bool bUp = false;
        bool bHeard = false;  // made from the device as it answered, not from a list
    };
    std::string LabelsOf(const Device& device, const std::string& label) const;

    std::string m_path;
    std::string m_site;
    std::unordered_map<std::string, Series> m_devices;  // by identity
    size_t m_nDown = 0;
};
