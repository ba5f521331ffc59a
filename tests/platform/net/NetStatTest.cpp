// The system's network counters as /proc/net/netstat lists them.
#include <gtest/gtest.h>

#include <optional>

#include "platform/net/linux/NetStat.h"

namespace {

using ws::posix::NetStatCounter;

// Each row looks up one counter name in a text laid out as pairs of lines, names first and values
// second, both led by the same group. The row expects either the number at the name's position or
// nullopt, which stands for every kind of refusal.
TEST(NetStatCounter, FindsTheCounterInItsGroupAndRefusesWhatBreaksThePattern) {
    // IPReversePathFilter is the second name after TcpExt:, so its value is the second number, 42.
    constexpr char kNetStat[] =
        "TcpExt: SyncookiesSent IPReversePathFilter TW\n"
        "TcpExt: 0 42 15\n"
        "IpExt: InNoRoutes InTruncatedPkts\n"
        "IpExt: 3 18446744073709551615\n";
    // The later rows break one thing each: a value with a letter in it, fewer values than names, a
    // value line of another group, no value line, no text.
    const struct {
        const char* pszText;
        const char* pszName;
        std::optional<uint64_t> expected;
    } cases[] = {
        {kNetStat, "IPReversePathFilter", 42},
        {kNetStat, "TW", 15},
        {kNetStat, "InTruncatedPkts", 18446744073709551615u},  // the largest count
        {kNetStat, "Missing", std::nullopt},
        {kNetStat, "TcpExt:", std::nullopt},  // a group is no counter
        {"TcpExt: IPReversePathFilter\nTcpExt: 4x\n", "IPReversePathFilter", std::nullopt},
        {"TcpExt: A IPReversePathFilter\nTcpExt: 1\n", "IPReversePathFilter", std::nullopt},
        {"TcpExt: IPReversePathFilter\nIpExt: 4\n", "IPReversePathFilter", std::nullopt},
        {"TcpExt: IPReversePathFilter\n", "IPReversePathFilter", std::nullopt},
        {"", "IPReversePathFilter", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszName << " in " << c.pszText);
        EXPECT_EQ(NetStatCounter(c.pszText, c.pszName), c.expected);
    }
}

}  // namespace
