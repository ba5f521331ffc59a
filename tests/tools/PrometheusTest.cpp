// --prometheus: the metrics file's text (a series per device, up or down, escaped labels,
// no timestamps, bounded) and its atomic replacement. promtool checks the files that the
// lab's runs write (tests/lab/monitoring-tests.sh).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PrometheusFile.h"
#include "platform/os/NamedFile.h"

namespace {

// Checks the text that PrometheusFile makes and how the platform layer replaces a file on disk.
// Most of the work is in memory: devices built here go in through Up and Down, Text turns them and
// a set of search figures into metric lines, and Samples picks one metric's lines out for
// comparison. The order of the Up and Down calls matters, since a later call for a device takes
// the place of its earlier state. The last test writes real files in a temporary folder of its
// own.
Device Made(const char* pszSerial, const char* pszAddress, const char* pszFirmware = "2.0") {
    Device device;
    device.serialNumber = pszSerial;
    device.ipv4Address = pszAddress;
    device.firmwareVersion = pszFirmware;
    device.model = "ML-8";
    return device;
}

// The samples of a metric: "labels value" lines, sorted (the file's order means nothing).
std::vector<std::string> Samples(const std::string& text, const std::string& metric) {
    std::vector<std::string> samples;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The name must be followed by a brace or a space, so a longer name that begins alike is
        // not taken, and the "# HELP" and "# TYPE" lines fall out. What is kept starts after the
        // name: a sample without labels keeps its leading space, as in " 0".
        if (line.rfind(metric + "{", 0) == 0 || line.rfind(metric + " ", 0) == 0) {
            samples.push_back(line.substr(metric.size()));
        }
    }
    std::sort(samples.begin(), samples.end());
    return samples;
}

TEST(PrometheusFile, ASeriesPerDeviceUpOrDownWithItsLabelsEscaped) {
    // The literal is split before the "d" because a hex escape takes in every hex digit that
    // follows it; unsplit, the d would become part of \xBC.
    PrometheusFile file("unused.prom",
                        "Halle \"3\" \\ S\xC3\xBC"
                        "d");
    Device labelled = Made("S1", "10.77.1.1");
    labelled.label = "Presse \"A\"\nLinie 2";
    file.Up(labelled);
    file.Up(Made("S2", "10.77.1.2"));
    file.Down(Made("S9", "10.77.1.9"));
    // New firmware: the device's series is the new one alone.
    file.Up(Made("S2", "10.77.1.2", "2.1"));
    // The device count comes from these figures, not from the Up calls: the first 2 becomes
    // morva_devices 2, while the empty figures below give 0 with a device up.
    SearchFigures figures{
        2, 1, 0, 3, 7, 3.5, 1767225600, std::map<std::string, size_t>{{"same", 1}, {"new", 1}}};
    const std::string text = file.Text(figures);
    const std::string site =
        "site=\"Halle \\\"3\\\" \\\\ S\xC3\xBC"
        "d\"";
    // Four calls give three series, as S2 was given twice. Quotes and backslashes gain a
    // backslash, but the line break in S1's label becomes a question mark.
    EXPECT_EQ(Samples(text, "morva_device_up"),
              (std::vector<std::string>{
                  "{" + site +
                      ",serial_number=\"S1\",model=\"ML-8\",firmware_version=\"2.0\","
                      "ipv4_address=\"10.77.1.1\",host_name=\"\",dns_name=\"\","
                      "interface=\"\",label=\"Presse \\\"A\\\"?Linie 2\"} 1",
                  "{" + site +
                      ",serial_number=\"S2\",model=\"ML-8\",firmware_version=\"2.1\","
                      "ipv4_address=\"10.77.1.2\",host_name=\"\",dns_name=\"\","
                      "interface=\"\",label=\"\"} 1",
                  "{" + site +
                      ",serial_number=\"S9\",model=\"ML-8\",firmware_version=\"2.0\","
                      "ipv4_address=\"10.77.1.9\",host_name=\"\",dns_name=\"\","
                      "interface=\"\",label=\"\"} 0"}))
        << text;
    EXPECT_EQ(Samples(text, "morva_devices"), std::vector<std::string>{"{" + site + "} 2"});
    EXPECT_EQ(Samples(text, "morva_baseline_devices"),
              (std::vector<std::string>{"{" + site + ",status=\"new\"} 1",
                                        "{" + site + ",status=\"same\"} 1"}));
    EXPECT_EQ(Samples(text, "morva_search_duration_seconds"),
              std::vector<std::string>{"{" + site + "} 3.5"});
    EXPECT_EQ(Samples(text, "morva_last_search_timestamp_seconds"),
              std::vector<std::string>{"{" + site + "} 1767225600"});
    // Each metric has its help and its type, once.
    for (const char* pszMetric : {"morva_device_up", "morva_devices", "morva_search_errors"}) {
        EXPECT_NE(text.find(std::string("# TYPE ") + pszMetric + " gauge\n"), std::string::npos);
        // The first and the last place found are the same, so there is no second help line. The
        // space after the name keeps longer names out.
        EXPECT_EQ(text.find(std::string("# HELP ") + pszMetric + " "),
                  text.rfind(std::string("# HELP ") + pszMetric + " "));
    }

    // Without a site, no site label; up again, a device down is 1.
    PrometheusFile plain("unused.prom", "");
    plain.Down(Made("S1", "10.77.1.1"));
    plain.Up(Made("S1", "10.77.1.1"));
    const std::string plainText = plain.Text({});
    EXPECT_EQ(Samples(plainText, "morva_devices"), std::vector<std::string>{" 0"});
    ASSERT_EQ(Samples(plainText, "morva_device_up").size(), 1u);
    // The labels begin directly with the serial number: an empty site leaves out the whole label
    // rather than writing it empty.
    EXPECT_EQ(Samples(plainText, "morva_device_up")[0].rfind("{serial_number=\"S1\"", 0), 0u);
    EXPECT_EQ(Samples(plainText, "morva_device_up")[0].back(), '1');
}

// A watch of devices that come and go with new identities keeps a bounded file.
TEST(PrometheusFile, TheDevicesDownAreBounded) {
    PrometheusFile file("unused.prom", "");
    file.Up(Made("KEEP", "10.77.0.1"));
    for (int i = 0; i < 4 * 65536 + 10; ++i) {
        file.Down(Made("", ("10.78." + std::to_string(i / 256 % 256) + "." +
                            std::to_string(i % 256) + "#" + std::to_string(i / 65536))
                               .c_str()));
    }
    const size_t nSeries = Samples(file.Text({}), "morva_device_up").size();
    // The one above the bound is KEEP, which is up. Without a bound there would be 262155 series.
    EXPECT_LE(nSeries, 4u * 65536 + 1);
    EXPECT_GE(nSeries, 1u);
    // KEEP is the oldest entry, yet making room among the devices down must not cost a device that
    // is up.
    EXPECT_NE(file.Text({}).find("serial_number=\"KEEP\""), std::string::npos);
}

TEST(ReplaceNamedFile, ReplacesTheFileWholeReadableToAllAndLeavesNothingBeside) {
    namespace fs = std::filesystem;
    // The process number keeps test processes that run at the same time out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("morva-prom-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "morva.prom").string();
    std::string reason;
    // Asked while the file does not exist yet: a missing file is no obstacle, and the first write
    // creates it.
    ASSERT_TRUE(platform::CanReplaceNamedFile(path.c_str(), reason)) << reason;
    ASSERT_TRUE(platform::ReplaceNamedFile(path.c_str(), "first\n", reason)) << reason;
    ASSERT_TRUE(platform::ReplaceNamedFile(path.c_str(), "second\n", reason)) << reason;
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "second\n");
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    // The folder was made for this test, so a temporary file left by either write would make the
    // count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);

    // A folder that is not there: refused with the system's reason, before and at the write.
    EXPECT_FALSE(platform::CanReplaceNamedFile(path.c_str(), reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(platform::ReplaceNamedFile(path.c_str(), "x", reason));
}

}  // namespace
