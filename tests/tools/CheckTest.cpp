// --check: the Monitoring Plugins' range syntax, and the line and status of each outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaselineReader.h"
#include "Check.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"

namespace {

// Pins down the range syntax of check thresholds, then the state and exact text a check makes of a
// list of devices. The first test parses each range and tries values on and beside its ends. The
// second builds two devices by hand, compares them with baselines read from CSV text and passes
// the comparisons and thresholds to CheckOf. No network is searched, so the seconds in each
// expected line are simply the ones handed in.
TEST(CheckRange, ReadsTheGuidelinesSyntax) {
    // The ends belong to the range: "10" means 0 to 10, so -1 and 11 alert while 0 and 10 do not.
    // A leading @ turns this round: "@10:20" alerts on 10 and 20 themselves and is quiet at 9 and
    // 21.
    const struct {
        const char* pszRange;
        std::vector<double> alerts;  // values it alerts on
        std::vector<double> quiet;   // values it does not
    } cases[] = {
        {"10", {-1, 11}, {0, 10}},    {"10:", {9}, {10, 1e6}},       {"~:10", {11}, {-1e6, 10}},
        {"10:20", {9, 21}, {10, 20}}, {"@10:20", {10, 20}, {9, 21}}, {"2.5", {2.6}, {2.5}},
    };
    for (const auto& c : cases) {
        const std::optional<CheckRange> range = ParseCheckRange(c.pszRange);
        ASSERT_TRUE(range) << c.pszRange;
        for (const double dValue : c.alerts) {
            EXPECT_TRUE(range->Alerts(dValue)) << c.pszRange << " " << dValue;
        }
        for (const double dValue : c.quiet) {
            EXPECT_FALSE(range->Alerts(dValue)) << c.pszRange << " " << dValue;
        }
    }
    // A refused text gives an empty optional. Among these are a start above its end (20:10), a
    // mark with nothing after it (@) and letters where a number belongs (10:x).
    for (const char* pszBad : {"", "x", "20:10", "1:2:3", "@", "~", "10:x"}) {
        EXPECT_FALSE(ParseCheckRange(pszBad)) << pszBad;
    }
}

struct Listed {
    DeviceEntry entry;
    DeviceArrival arrival;
};

TEST(CheckOf, EachOutcomeItsStateLineAndPerformanceData) {
    std::vector<Listed> heard(2);
    const char* serials[] = {"S1", "S5"};
    for (size_t i = 0; i < heard.size(); ++i) {
        const std::string address = "10.77.1." + std::to_string(i + 1);
        heard[i].entry = test::MakeEntry({.pszSerial = serials[i], .pszIPv4 = address.c_str()});
        heard[i].entry.addrIPv4 = test::Address(address.c_str(), 9959);
    }
    std::vector<ListedDevice> listed;
    for (const Listed& one : heard) {
        // Keeps the addresses of elements of heard, which got both its elements at once above;
        // growing that vector from here on could move them and leave these pointers dangling.
        listed.push_back({&one.entry, &one.arrival, false});
    }
    std::vector<Device> sameList, newOne, missingOne;
    std::string error;
    // The lists differ from the two devices by serial number alone: S5 is not in newOne and so
    // counts as new, and S9 stands only in missingOne and so counts as missing.
    ASSERT_TRUE(ReadBaseline("serial_number\nS1\nS5\n", sameList, error));
    ASSERT_TRUE(ReadBaseline("serial_number\nS1\n", newOne, error));
    ASSERT_TRUE(ReadBaseline("serial_number\nS1\nS5\nS9\n", missingOne, error));
    const BaselineComparison same = CompareWithBaseline(listed, sameList);
    const BaselineComparison added = CompareWithBaseline(listed, newOne);
    const BaselineComparison missing = CompareWithBaseline(listed, missingOne);
    const std::vector<ListedDevice> none;
    const CheckRange atLeastThree = *ParseCheckRange("3:");

    // The inputs are filled by position: the same "3:" gives a warning as the fifth member and a
    // critical state as the sixth, since 2 devices are below 3. In the last row 0 devices would
    // trip it too, but the error text comes first and the state is Unknown.
    const struct {
        const char* pszCase;
        CheckInput input;
        CheckState state;
        const char* pszText;
    } cases[] = {
        {"devices answered",
         {listed, 1.234, nullptr, "", nullptr, nullptr, ""},
         CheckState::Ok,
         "MORVA OK - 2 devices answered | devices=2;;;0; time=1.23s;;;0;\n"},
        {"none answered",
         {none, 3.9, nullptr, "", nullptr, nullptr, ""},
         CheckState::Critical,
         "MORVA CRITICAL - no device answered | devices=0;;;0; time=3.90s;;;0;\n"},
        {"as the list",
         {listed, 1, &same, "plant.csv", nullptr, nullptr, ""},
         CheckState::Ok,
         "MORVA OK - 2 devices against plant.csv: 0 missing, 0 new, 0 moved, 0 changed | "
         "devices=2;;;0; missing=0;;;0; new=0;;;0; moved=0;;;0; changed=0;;;0; time=1.00s;;;0;\n"},
        {"a new device",
         {listed, 1, &added, "plant.csv", nullptr, nullptr, ""},
         CheckState::Warning,
         "MORVA WARNING - 2 devices against plant.csv: 0 missing, 1 new, 0 moved, 0 changed | "
         "devices=2;;;0; missing=0;;;0; new=1;;;0; moved=0;;;0; changed=0;;;0; time=1.00s;;;0;\n"
         "new: S5 at 10.77.1.2\n"},
        {"a missing one",
         {listed, 1, &missing, "plant.csv", nullptr, nullptr, ""},
         CheckState::Critical,
         "MORVA CRITICAL - 2 devices against plant.csv: 1 missing, 0 new, 0 moved, 0 changed | "
         "devices=2;;;0; missing=1;;;0; new=0;;;0; moved=0;;;0; changed=0;;;0; time=1.00s;;;0;\n"
         "missing: S9\n"},
        {"fewer than the threshold wants",
         {listed, 1, nullptr, "", &atLeastThree, nullptr, ""},
         CheckState::Warning,
         "MORVA WARNING - 2 devices answered | devices=2;3:;;0; time=1.00s;;;0;\n"},
        {"critical threshold",
         {listed, 1, nullptr, "", nullptr, &atLeastThree, ""},
         CheckState::Critical,
         "MORVA CRITICAL - 2 devices answered | devices=2;;3:;0; time=1.00s;;;0;\n"},
        {"a failed search",
         {none, 0.5, nullptr, "", nullptr, &atLeastThree, "ERROR: select(UDP) returned 10022."},
         CheckState::Unknown,
         "MORVA UNKNOWN - ERROR: select(UDP) returned 10022. | devices=0;;3:;0; time=0.50s;;;0;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        const CheckResult result = CheckOf(c.input);
        EXPECT_EQ(result.state, c.state);
        EXPECT_EQ(result.text, c.pszText);
    }
    // A line break inside the message becomes "?", so the status stays on one line.
    EXPECT_EQ(UnknownCheckLine("--baseline 'x': line 2: text\nafter"),
              "MORVA UNKNOWN - --baseline 'x': line 2: text?after\n");
}

}  // namespace
