// The search options as a user writes them: targets, the interface, the quiet period,
// rounds and pace; what is taken and what is refused, and why.
#include <gtest/gtest.h>

#include <string>

#include "discovery/CommandLine.h"
#include "support/FakeNetwork.h"

namespace {

// Writes the ranges as one text, each followed by a space, so that a single comparison checks
// their bounds, number and order.
std::string RangesOf(const TargetList& targets) {
    std::string text;
    for (const TargetList::Range& range : targets.Ranges()) {
        // The longest range takes 32 characters with its space, so nothing is cut.
        char szRange[48];
        std::snprintf(szRange, sizeof szRange, "%u.%u.%u.%u-%u.%u.%u.%u ", range.nFirst >> 24,
                      range.nFirst >> 16 & 255, range.nFirst >> 8 & 255, range.nFirst & 255,
                      range.nLast >> 24, range.nLast >> 16 & 255, range.nLast >> 8 & 255,
                      range.nLast & 255);
        text += szRange;
    }
    return text;
}

// Takes one of the shared options by its row of the table, as the parsing loop does.
bool Take(const char* pszOption, const char* pszValue, CommandLine& line, std::string& message) {
    for (const OptionRow& row : SharedOptionRows()) {
        if (std::string(row.pszName) == pszOption) {
            // The row's own handler checks and stores the value; its verdict and message go back
            // unchanged.
            return row.pfnTake(pszValue, line, message);
        }
    }
    // The failure is recorded here because the false below could otherwise pass for an expected
    // refusal when a test misspells an option.
    ADD_FAILURE() << "no shared option --" << pszOption;
    return false;
}

TEST(TargetList, TakesAddressesNetworksAndRanges) {
    const struct {
        const char* pszSpec;
        uint32_t nAddresses;
        const char* pszRanges;
    } cases[] = {
        {"10.1.9.7", 1, "10.1.9.7-10.1.9.7 "},
        {"10.1.9.0/24", 254, "10.1.9.1-10.1.9.254 "},
        {"10.1.9.77/24", 254, "10.1.9.1-10.1.9.254 "},  // host bits name the network
        {"10.1.9.6/31", 2, "10.1.9.6-10.1.9.7 "},       // RFC 3021: both are hosts
        {"10.1.9.6/32", 1, "10.1.9.6-10.1.9.6 "},
        {"10.1.9.4/30", 2, "10.1.9.5-10.1.9.6 "},
        {"10.2.0.0/16", 65534, "10.2.0.1-10.2.255.254 "},
        {"10.1.9.250-10.1.10.3", 10, "10.1.9.250-10.1.10.3 "},
        {"10.1.9.5-10.1.9.5", 1, "10.1.9.5-10.1.9.5 "},
        {"127.0.0.1", 1, "127.0.0.1-127.0.0.1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszSpec);
        TargetList targets;
        std::string reason;
        ASSERT_TRUE(targets.Add(c.pszSpec, reason)) << reason;
        // Count() is the total over all targets and nAddresses belongs to one argument. With a
        // single argument the two have to agree.
        EXPECT_EQ(targets.Count(), c.nAddresses);
        EXPECT_EQ(targets.Arguments().at(0).nAddresses, c.nAddresses);
        EXPECT_EQ(RangesOf(targets), c.pszRanges);
    }
}

TEST(TargetList, AnAddressNamedTwiceIsAskedOnce) {
    TargetList targets;
    std::string reason;
    for (const char* pszSpec :
         {"10.1.9.0/24", "10.1.9.7", "10.1.9.250-10.1.10.2", "10.1.11.1", "10.1.10.3"}) {
        ASSERT_TRUE(targets.Add(pszSpec, reason)) << pszSpec << ": " << reason;
    }
    EXPECT_EQ(RangesOf(targets), "10.1.9.1-10.1.10.3 10.1.11.1-10.1.11.1 ");
    EXPECT_EQ(targets.Count(), 260u);
    EXPECT_EQ(targets.Arguments().size(), 5u);  // each named in the report as given
}

// Text that looks like a broken address is refused at once and not kept as a host name to look up.
// The size is worked out before the limit is applied: a /15 has 131072 - 2 = 131070 addresses. A
// range is refused even when just its end lies where no device can be.
TEST(TargetList, RefusesWhatIsMalformedOrTooLarge) {
    const struct {
        const char* pszSpec;
        const char* pszReason;  // a part of the reason
    } cases[] = {
        {"10.1.9", "not an IPv4 address, network"},
        {"10.1.9.256", "not an IPv4 address, network"},
        {"10.1.09.7", "not an IPv4 address, network"},  // octal or decimal?
        {"10.1.9.7.", "not an IPv4 address, network"},
        {"10..9.7", "not an IPv4 address, network"},
        {"", "not an IPv4 address, network"},
        {"host name", "not an IPv4 address, network"},
        {"logger;rm -rf", "not an IPv4 address, network"},
        {"10.1.9.0/33", "prefix length"},
        {"10.1.9.0/", "prefix length"},
        {"10.1.9.0/024", "prefix length"},
        {"10.1.9.0/-1", "prefix length"},
        {"10.1.9/24", "before the '/'"},
        {"10.1.9.9-10.1.9.1", "ends before it starts"},
        {"10.1.9.1-10.1.9", "after the '-'"},
        {"10.0.0.0/15", "names 131070 addresses; at most 65536"},
        {"10.0.0.0-10.1.0.0", "names 65537 addresses"},
        {"0.0.0.1", "no device has"},
        {"224.0.0.1", "no device has"},
        {"255.255.255.255", "no device has"},
        {"223.255.255.250-224.0.0.1", "no device has"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszSpec);
        TargetList targets;
        std::string reason;
        EXPECT_FALSE(targets.Add(c.pszSpec, reason));
        EXPECT_NE(reason.find(c.pszReason), std::string::npos) << reason;
        // A refused target leaves the list as it was, here empty.
        EXPECT_TRUE(targets.Empty());
        EXPECT_EQ(targets.Count(), 0u);
    }
}

// The /16 gives 65534 addresses, without its first and last. The two ranges overlap it except for
// one address each, which brings the total to exactly 65536, still allowed. One more is refused.
TEST(TargetList, TheLimitCountsEveryTargetTogether) {
    TargetList targets;
    std::string reason;
    ASSERT_TRUE(targets.Add("10.1.0.0/16", reason));
    ASSERT_TRUE(targets.Add("10.1.0.0-10.1.0.255", reason));      // adds 10.1.0.0
    ASSERT_TRUE(targets.Add("10.1.255.0-10.1.255.255", reason));  // and 10.1.255.255
    EXPECT_EQ(targets.Count(), 65536u);
    EXPECT_FALSE(targets.Add("10.2.0.1", reason));
    EXPECT_NE(reason.find("together name 65537 addresses"), std::string::npos) << reason;
    EXPECT_EQ(targets.Count(), 65536u);  // the refused one left nothing behind
    EXPECT_EQ(targets.Arguments().size(), 3u);
}

TEST(TargetList, HostNamesAreLookedUpOnceWithEveryAddress) {
    test::FakeNetwork net;
    net.m_hosts["logger-a.lab"] = {"10.1.9.7", "10.1.10.7"};
    net.m_hosts["twin"] = {"10.1.9.7"};
    TargetList targets;
    std::string reason;
    ASSERT_TRUE(targets.Add("logger-a.lab", reason));
    ASSERT_TRUE(targets.Add("twin", reason));
    EXPECT_EQ(targets.Count(), 0u);  // nothing is known before the lookup
    std::string argument;
    ASSERT_TRUE(targets.ResolveNames(argument, reason)) << reason;
    EXPECT_EQ(RangesOf(targets), "10.1.9.7-10.1.9.7 10.1.10.7-10.1.10.7 ");
    EXPECT_EQ(targets.Arguments().at(0).nAddresses, 2u);

    // The two errors need different advice: WSAHOST_NOT_FOUND means the name does not exist,
    // WSATRY_AGAIN that the lookup failed for now.
    for (const int nError : {ws::WSAHOST_NOT_FOUND, ws::WSATRY_AGAIN}) {
        net.m_nResolveError = nError;
        TargetList unknown;
        ASSERT_TRUE(unknown.Add("nowhere", reason));
        EXPECT_FALSE(unknown.ResolveNames(argument, reason));
        // The name that failed is handed back, so the caller can say which target it was.
        EXPECT_EQ(argument, "nowhere");
        EXPECT_NE(reason.find(nError == ws::WSATRY_AGAIN ? "try again" : "no such host"),
                  std::string::npos)
            << reason;
    }
}

// The bounds themselves are taken: 0.05 and 60 seconds, 1 and 10 rounds, a rate of 1 and of
// 1000000. 0.0501 lies within them but has a fourth decimal. ".5" is taken, while "1." lacks a
// digit after the point. The twenty nines do not fit into 64 bits and must be refused, not wrapped
// round.
TEST(SearchOptionValues, ValuesAreCheckedAndNamedWhenRefused) {
    const struct {
        const char* pszOption;
        const char* pszValue;
        bool bTaken;
    } cases[] = {
        {"wait", "0.05", true},
        {"wait", "60", true},
        {"wait", ".5", true},
        {"wait", "3.9", true},
        {"wait", "0.049", false},
        {"wait", "60.001", false},
        {"wait", "0,5", false},
        {"wait", "1.", false},
        {"wait", "0.0501", false},
        {"wait", "-1", false},
        {"wait", "", false},
        {"wait", "1e1", false},
        {"repeat", "1", true},
        {"repeat", "10", true},
        {"repeat", "0", false},
        {"repeat", "11", false},
        {"repeat", "2x", false},
        {"rate", "1", true},
        {"rate", "1000000", true},
        {"rate", "0", false},
        {"rate", "99999999999999999999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszOption) + " " + c.pszValue);
        CommandLine line;
        std::string message;
        EXPECT_EQ(Take(c.pszOption, c.pszValue, line, message), c.bTaken) << message;
        if (!c.bTaken) {
            // The message quotes the value as typed, so an empty one shows as '': .
            EXPECT_NE(message.find(std::string("'") + c.pszValue + "': "), std::string::npos)
                << message;
        }
    }
    CommandLine line;
    std::string message;
    ASSERT_TRUE(Take("wait", "0.3", line, message));
    ASSERT_TRUE(Take("repeat", "3", line, message));
    // Given in seconds and kept in milliseconds: 0.3 becomes 300.
    EXPECT_EQ(line.search.nWaitMs, 300u);
    EXPECT_EQ(line.search.nRounds, 3);
}

// Take accepts any of these names, even eth9; whether the interface can be used is decided later,
// in CompleteSearchOptions.
TEST(SearchOptionValues, TheInterfaceMustExistBeUpAndHaveAnAddress) {
    test::FakeNetwork net;
    net.m_namedInterfaces["eth1"] = {4, true, 1, {test::Address("10.77.2.1").sin_addr}};
    net.m_namedInterfaces["down0"] = {5, false, 1, {test::Address("10.77.3.1").sin_addr}};
    net.m_namedInterfaces["bare0"] = {6, true, 0, {}};
    const struct {
        const char* pszName;
        const char* pszRefusal;  // null: taken
    } cases[] = {
        {"eth1", nullptr},
        {"eth9", "--interface 'eth9': there is no such interface"},
        {"down0", "--interface 'down0': the interface is down or has no carrier"},
        {"bare0", "--interface 'bare0': the interface has no IPv4 address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CommandLine line;
        std::string message;
        ASSERT_TRUE(Take("interface", c.pszName, line, message));
        EXPECT_EQ(CompleteSearchOptions(line.search, message), c.pszRefusal == nullptr);
        // The message stays empty when the interface is accepted.
        EXPECT_EQ(message, c.pszRefusal != nullptr ? c.pszRefusal : "");
        if (c.pszRefusal == nullptr) {
            // The index comes from the system's entry for eth1, so the name has been resolved by
            // now.
            EXPECT_EQ(line.search.interface.dwIndex, 4u);
        }
    }
    CommandLine line;
    std::string message;
    ASSERT_TRUE(Take("interface", "eth1", line, message));
    // The clash is found as soon as the second of the two options is taken, before
    // CompleteSearchOptions is called.
    EXPECT_FALSE(Take("target", "10.1.9.7", line, message));
    EXPECT_NE(message.find("cannot be used together"), std::string::npos);
}

}  // namespace
