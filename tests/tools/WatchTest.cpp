// --watch: what a sequence of rounds reports (devices that appear, go, move and change,
// the baseline's devices present from the start), the times of the lines, and the lines
// of each format.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BaselineReader.h"
#include "Printer.h"
#include "Watch.h"
#include "WatchSession.h"
#include "common/AppGlobals.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"

namespace {

// Drives the watch with made-up rounds of devices and messages and compares the lines it prints.
// Rounds turns a short list of devices into entries, hands them to a new WatchSession and returns
// what its printer wrote; what is remembered from round to round is in the DeviceWatch that the
// test passes in, so the order of the rounds decides each result. The clock is replaced by a fixed
// "T" to make lines comparable. Other tests drive a session directly, check the shape of JSON and
// CSV lines, or convert times under several time zones.
struct Listed {
    DeviceEntry entry;
    DeviceArrival arrival;
};

// A device as a test's table names it. The firmware has a default, so just the rows about a
// firmware change need to give one.
struct Heard {
    const char* pszSerial;
    const char* pszAddress;
    const char* pszFirmware = "2.0";
};

// One round's devices as the search accepts them, one by one, and the watch's lines for
// them: its session prints each device's events as it is heard, the devices gone at the
// round's end.
class Rounds {
public:
    // Plays one whole round and returns its lines alone. The watch must be the same object from
    // call to call, or each device would appear anew.
    std::string Round(DeviceWatch& watch, const std::vector<Heard>& heard,
                      OutputFormat format = OutputFormat::Text) {
        m_listed.clear();
        m_listed.reserve(heard.size());
        for (const Heard& device : heard) {
            m_listed.push_back({test::MakeEntry({.pszManufacturer = "QAX",
                                                 .pszProduct = "morva",
                                                 .pszModel = "ML-8",
                                                 .pszSerial = device.pszSerial,
                                                 .pszHost = "h",
                                                 .pszFirmware = device.pszFirmware,
                                                 .pszIPv4 = device.pszAddress}),
                                {}});
            // The binary address is made from the same text as the entry's printed one, so the two
            // agree.
            m_listed.back().entry.addrIPv4 = test::Address(device.pszAddress, 9959);
        }
        std::string lines;
        const auto pPrinter = MakePrinter(
            format, [&lines](std::string_view text) { lines += text; }, nullptr, true);
        // The functions after the printer are the clock, whether a written line reached its
        // reader, and whether the reader has gone. Here lines arrive and the reader stays.
        WatchSession session(watch, {pPrinter.get(), [] { return std::string("T"); },
                                     [] { return true; }, [] { return false; }});
        for (const Listed& listed : m_listed) {
            session.DeviceAccepted(listed.entry, listed.arrival);
        }
        // Devices not heard can be told just now, when the round is complete, so this must follow
        // the last DeviceAccepted.
        session.EndRound(0);
        return lines;
    }

private:
    std::vector<Listed> m_listed;
};

TEST(DeviceWatch, ReportsWhatChangedFromRoundToRound) {
    DeviceWatch watch;
    Rounds rounds;
    // A device is gone in the third round in a row without it. The one without a serial number is
    // heard in round 1, missed in 2, 3 and 4, and reported gone in 4; S3 is last heard in round 4
    // and gone in 7. Being heard starts the count afresh. In the second row S1 also answers at a
    // second address, which counts neither as a move nor as a new device.
    const struct {
        const char* pszRound;
        std::vector<Heard> heard;
        const char* pszLines;
    } cases[] = {
        {"the first round: every device present",
         {{"S1", "10.77.1.1"}, {"S2", "10.77.1.2"}, {"", "10.77.1.9"}},
         "T appeared S1 at 10.77.1.1 (ML-8, firmware 2.0)\n"
         "T appeared S2 at 10.77.1.2 (ML-8, firmware 2.0)\n"
         "T appeared (no serial number) at 10.77.1.9 (ML-8, firmware 2.0)\n"},
        {"one moved, one new, one serial number twice, one not heard",
         {{"S1", "10.77.1.1"}, {"S2", "10.77.1.20"}, {"S1", "10.77.1.50"}, {"S3", "10.77.1.3"}},
         "T moved S2 from 10.77.1.2 to 10.77.1.20\n"
         "T appeared S3 at 10.77.1.3 (ML-8, firmware 2.0)\n"},
        {"new firmware; the second round without a device",
         {{"S1", "10.77.1.1", "2.1"}, {"S2", "10.77.1.20"}, {"S3", "10.77.1.3"}},
         "T changed S1 at 10.77.1.1: firmware_version 2.0 -> 2.1\n"},
        {"the third: gone",
         {{"S1", "10.77.1.1", "2.1"}, {"S2", "10.77.1.20"}, {"S3", "10.77.1.3"}},
         "T gone (no serial number), last at 10.77.1.9\n"},
        {"heard again after it was gone; a device missed once is not gone",
         {{"S1", "10.77.1.1", "2.1"}, {"S2", "10.77.1.20"}, {"", "10.77.1.9"}},
         "T appeared (no serial number) at 10.77.1.9 (ML-8, firmware 2.0)\n"},
        {"quiet", {{"S1", "10.77.1.1", "2.1"}, {"S2", "10.77.1.20"}, {"", "10.77.1.9"}}, ""},
        {"gone after three rounds without it",
         {{"S1", "10.77.1.1", "2.1"}, {"S2", "10.77.1.20"}, {"", "10.77.1.9"}},
         "T gone S3, last at 10.77.1.3\n"},
        {"everything gone", {}, ""},
        {"", {}, ""},
        {"",
         {},
         "T gone (no serial number), last at 10.77.1.9\n"
         "T gone S1, last at 10.77.1.1\n"
         "T gone S2, last at 10.77.1.20\n"},
    };
    // The rows share one watch and build on each other: a row added or taken out shifts the rounds
    // in which the later ones expect a device to be gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszRound);
        EXPECT_EQ(rounds.Round(watch, c.heard), c.pszLines);
    }
    // The devices present, not those gone nor the rounds.
    EXPECT_EQ(watch.FollowedCount(), 0u);
}

TEST(DeviceWatch, TheBaselinesDevicesArePresentFromTheStart) {
    std::vector<Device> baseline;
    std::string error;
    // The host name equals the one that Rounds gives its devices, so the firmware is S1's one
    // difference from what will be heard.
    ASSERT_TRUE(
        ReadBaseline("serial_number,ipv4_address,model,firmware_version,host_name,label\n"
                     "S1,10.77.1.1,ML-8,1.9,h,Presse 1\n"
                     "S4,10.77.1.4,ML-8,2.0,h,Lager\n",
                     baseline, error))
        << error;
    DeviceWatch watch;
    // Without this, S1 would be reported as appeared and S4, which is never heard, not at all.
    watch.StartFrom(baseline);
    Rounds rounds;
    EXPECT_EQ(rounds.Round(watch, {{"S1", "10.77.1.1"}}),
              "T changed S1 (Presse 1) at 10.77.1.1: firmware_version 1.9 -> 2.0\n");
    EXPECT_EQ(rounds.Round(watch, {{"S1", "10.77.1.1"}}), "");
    // S4 has now been missed in three rounds, counted from the first one after the start.
    EXPECT_EQ(rounds.Round(watch, {{"S1", "10.77.1.1"}}), "T gone S4 (Lager), last at 10.77.1.4\n");
    // Every event carries it, in JSON and CSV too.
    EXPECT_NE(rounds.Round(watch, {{"S1", "10.77.1.2"}}, OutputFormat::Json)
                  .find("\"label\":\"Presse 1\",\"previous\""),
              std::string::npos);
    EXPECT_NE(rounds.Round(watch, {{"S1", "10.77.1.3"}}, OutputFormat::Csv).find(",Presse 1,ipv4"),
              std::string::npos);
}

// Where the user reads German, a watch's text lines are German; JSON and CSV keep their
// names, which scripts read.
TEST(DeviceWatch, InGermanTheTextLinesAreGerman) {
    // A copy, since the tag is overwritten in place. It is put back at the end so that later tests
    // see the language they started with.
    const std::string tagBefore = g_AppGlobals.szLanguageTag;
    std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "de-DE");
    DeviceWatch watch;
    Rounds rounds;
    EXPECT_EQ(rounds.Round(watch, {{"S1", "10.77.1.1"}, {"", "10.77.1.9"}}),
              "T erschienen S1 an 10.77.1.1 (ML-8, Firmware 2.0)\n"
              "T erschienen (ohne Seriennummer) an 10.77.1.9 (ML-8, Firmware 2.0)\n");
    // One device can give two events in a round: the move comes first, and the change already
    // names the new address.
    EXPECT_EQ(rounds.Round(watch, {{"S1", "10.77.1.2", "2.1"}}),
              "T umgezogen S1 von 10.77.1.1 nach 10.77.1.2\n"
              "T geändert S1 an 10.77.1.2: Firmware 2.0 -> 2.1\n");
    rounds.Round(watch, {{"S1", "10.77.1.2", "2.1"}});
    EXPECT_EQ(rounds.Round(watch, {{"S1", "10.77.1.2", "2.1"}}),
              "T verschwunden (ohne Seriennummer), zuletzt an 10.77.1.9\n");
    EXPECT_NE(rounds.Round(watch, {{"S2", "10.77.1.3"}}, OutputFormat::Json)
                  .find("{\"event\":\"appeared\""),
              std::string::npos);
    std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s",
                  tagBefore.c_str());
}

TEST(WatchSession, AWarningThatHoldsIsPrintedOnceAndClearedWhenItNoLongerHolds) {
    std::vector<Device> baseline;
    std::string error;
    // The baseline gives S1 no address, which is why its gone line below ends after "last at ".
    ASSERT_TRUE(ReadBaseline("serial_number,label\nS1,Presse 1\n", baseline, error)) << error;
    DeviceWatch watch;
    watch.StartFrom(baseline);
    std::string lines;
    const auto pPrinter = MakePrinter(
        OutputFormat::Text, [&lines](std::string_view text) { lines += text; }, nullptr, true);
    // One session serves all rounds, unlike in Rounds, so that warnings can be compared with those
    // of the round before.
    WatchSession session(watch, {pPrinter.get(), [] { return std::string("T"); },
                                 [] { return true; }, [] { return false; }});
    const DeviceEntry s1 = test::MakeEntry({.pszSerial = "S1", .pszIPv4 = "10.9.0.1"});
    const DeviceEntry s2 = test::MakeEntry({.pszSerial = "S2", .pszIPv4 = "10.9.0.2"});
    const SearchMessage interfaceDown{MessageKind::Warning, "WARNING: interface down", "", nullptr};
    // The two warnings have the same text and differ in their device alone, so they must be
    // followed separately. Neither device is passed to DeviceAccepted: a message about a device
    // does not count as hearing it, and S1 is gone after the third round.
    const SearchMessage outsideS1{MessageKind::Warning, "WARNING: outside", "", &s1};
    const SearchMessage outsideS2{MessageKind::Warning, "WARNING: outside", "", &s2};
    const SearchMessage failed{MessageKind::Error, "ERROR: select", "", nullptr};
    // A warning is printed when it is first given and cleared at the end of the first round
    // without it. In the third row the error comes at once, then the end of the round adds the
    // gone and cleared lines. In the last row the error is missing without a cleared line, as
    // errors are not followed.
    const struct {
        const char* pszRound;
        std::vector<const SearchMessage*> messages;
        const char* pszLines;
    } rounds[] = {
        {"the first round: each warning, the device's named",
         {&interfaceDown, &outsideS1, &outsideS2},
         "T WARNING: interface down\n"
         "T S1 (Presse 1): WARNING: outside\n"
         "T S2: WARNING: outside\n"},
        {"the same again, one twice: nothing",
         {&outsideS2, &interfaceDown, &outsideS1, &outsideS1},
         ""},
        {"one device's no longer holds (the list's device unheard is gone); an error every time",
         {&interfaceDown, &outsideS2, &failed},
         "T ERROR: select\n"
         "T gone S1 (Presse 1), last at \n"
         "T cleared: S1 (Presse 1): WARNING: outside\n"},
        {"quiet", {&interfaceDown, &outsideS2, &failed}, "T ERROR: select\n"},
        {"given again after it cleared",
         {&interfaceDown, &outsideS2, &outsideS1},
         "T S1 (Presse 1): WARNING: outside\n"},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.pszRound);
        // Each row is compared with its own lines, while the session keeps its memory.
        lines.clear();
        for (const SearchMessage* pMessage : round.messages) {
            session.Message(*pMessage);
        }
        session.EndRound(0);
        EXPECT_EQ(lines, round.pszLines);
    }
}

TEST(WatchSession, ALineThatDidNotReachItsReaderEndsTheWatchAndNothingMoreIsPrinted) {
    DeviceWatch watch;
    int nLines = 0;
    bool bReaderGone = false;
    const auto pPrinter = MakePrinter(
        OutputFormat::Text, [&nLines](std::string_view) { ++nLines; }, nullptr, true);
    // The first function after the clock says that the line did not arrive. The other one keeps
    // saying that the reader is there, so the failed write alone must end the watch.
    WatchSession session(watch, {pPrinter.get(), [] { return std::string("T"); },
                                 [] { return false; }, [&bReaderGone] { return bReaderGone; }});
    const DeviceEntry s1 = test::MakeEntry({.pszSerial = "S1", .pszIPv4 = "10.77.1.1"});
    const DeviceEntry s2 = test::MakeEntry({.pszSerial = "S2", .pszIPv4 = "10.77.1.2"});
    session.DeviceAccepted(s1, {});
    EXPECT_TRUE(session.ReaderGone());
    // S2 is new and would print a line; the count stays at 1 because the session has already
    // stopped.
    session.DeviceAccepted(s2, {});
    EXPECT_EQ(nLines, 1);

    // A second session whose writes succeed. It prints nothing, so here the reader's leaving can
    // be noticed just by asking while it waits.
    WatchSession between(watch, {pPrinter.get(), [] { return std::string("T"); },
                                 [] { return true; }, [&bReaderGone] { return bReaderGone; }});
    between.Waiting();
    EXPECT_FALSE(between.ReaderGone());
    bReaderGone = true;
    // The output is looked at every 50 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    between.Waiting();
    EXPECT_TRUE(between.ReaderGone());
}

TEST(WatchLine, EveryJsonLineParsesAndEveryCsvRowHasTheHeadersColumns) {
    DeviceWatch watch;
    Rounds rounds;
    // The quote and the line break in the serial number must be escaped: a raw line break would
    // cut the object in two, and neither half would parse.
    std::string json =
        rounds.Round(watch, {{"S1", "10.77.1.1"}, {"S\"2\n", "10.77.1.2"}}, OutputFormat::Json);
    // S1 both moves and changes its firmware, which makes two objects; the other device is
    // unchanged and makes none. With the two appeared and the warning, that is five lines.
    json += rounds.Round(watch, {{"S1", "10.77.1.5", "2.1"}, {"S\"2\n", "10.77.1.2"}},
                         OutputFormat::Json);
    // Prints a message straight through a printer, without a session or a watch.
    const auto Message = [](OutputFormat format, WatchMessage::Kind kind, const char* pszText) {
        std::string line;
        MakePrinter(
            format, [&line](std::string_view text) { line += text; }, nullptr, true)
            ->PrintWatchMessage("T", {kind, pszText});
        return line;
    };
    json += Message(OutputFormat::Json, WatchMessage::Kind::Warning, "a \"quoted\" warning");
    std::istringstream lines(json);
    std::vector<std::string> events;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        EXPECT_EQ(object.at("time"), "T");
        events.push_back(object.at("event"));
        // The new value stands at the top of the object and the old one under "previous".
        if (events.back() == "moved") {
            EXPECT_EQ(object.at("ipv4_address"), "10.77.1.5");
            EXPECT_EQ(object.at("previous").at("ipv4_address"), "10.77.1.1");
        }
        if (events.back() == "changed") {
            EXPECT_EQ(object.at("firmware_version"), "2.1");
            EXPECT_EQ(object.at("previous").at("firmware_version"), "2.0");
        }
    }
    EXPECT_EQ(events,
              (std::vector<std::string>{"appeared", "appeared", "moved", "changed", "warning"}));

    // Counts the commas outside quotes, plus one. A doubled quote inside a field flips the state
    // twice and so changes nothing: T,"x, y" has two columns.
    const auto columns = [](const std::string& row) {
        size_t nColumns = 1;
        bool bQuoted = false;
        for (const char c : row) {
            bQuoted = c == '"' ? !bQuoted : bQuoted;
            nColumns += !bQuoted && c == ',' ? 1 : 0;
        }
        return nColumns;
    };
    std::string header;
    MakePrinter(
        OutputFormat::Csv, [&header](std::string_view text) { header += text; }, nullptr, true)
        ->PrintWatchStart();
    const size_t nColumns = columns(header);
    // The comma in "S,3" would add a column if it were not quoted. The device with a line break in
    // its serial number is missed for the first time here, so it prints no row that getline would
    // split.
    const std::string csv =
        rounds.Round(watch, {{"S1", "10.77.1.6", "2.1"}, {"S,3", "10.77.1.3"}}, OutputFormat::Csv);
    std::istringstream rows(csv);
    for (std::string row; std::getline(rows, row);) {
        EXPECT_EQ(columns(row), nColumns) << row;
    }
    EXPECT_EQ(columns(Message(OutputFormat::Csv, WatchMessage::Kind::Error, "x, y")), nColumns);
    EXPECT_NE(csv.find("T,moved,"), std::string::npos) << csv;
}

TEST(WatchTime, IsUtcOrLocalTimeWithItsOffset) {
    const char* pszZoneBefore = std::getenv("TZ");
    // Copied before the loop, because setenv may make the pointer from getenv invalid.
    const std::string zoneBefore = pszZoneBefore != nullptr ? pszZoneBefore : "";
    // POSIX zone strings count westward, so the sign is the reverse of the one printed: IST-5:30
    // turns 14:30 UTC into 20:00+05:30, and NST3:30 into 11:00-03:30. The CET rows fall in winter
    // and in summer, giving +01:00 and +02:00. As the rules are written out, no zone database is
    // needed.
    const struct {
        const char* pszZone;
        long long nTime;
        const char* pszLocal;
        const char* pszUtc;
    } cases[] = {
        {"UTC0", 1798900200, "2027-01-02T14:30:00+00:00", "2027-01-02T14:30:00Z"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1798900200, "2027-01-02T15:30:00+01:00",
         "2027-01-02T14:30:00Z"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1814443200, "2027-07-01T14:00:00+02:00",
         "2027-07-01T12:00:00Z"},
        {"IST-5:30", 1798900200, "2027-01-02T20:00:00+05:30", "2027-01-02T14:30:00Z"},
        {"NST3:30", 1798900200, "2027-01-02T11:00:00-03:30", "2027-01-02T14:30:00Z"},
        // Across the turn of the year, both ways.
        {"XST-1", 1798759800, "2027-01-01T00:30:00+01:00", "2026-12-31T23:30:00Z"},
        {"YST10", 1798761600, "2026-12-31T14:00:00-10:00", "2027-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszZone);
        setenv("TZ", c.pszZone, 1);
        // Makes the C library take up the new TZ; a thread-safe local time conversion need not
        // read it by itself.
        tzset();
        EXPECT_EQ(WatchTime(c.nTime, false), c.pszLocal);
        EXPECT_EQ(WatchTime(c.nTime, true), c.pszUtc);
    }
    // An unset TZ means the system's zone and an empty one does not, so the two cases are restored
    // differently.
    if (pszZoneBefore != nullptr) {
        setenv("TZ", zoneBefore.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
