// The open-device dialog's list lines and URLs, as a table of entries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DeviceChoice.h"

namespace {

struct Entry {
    const char* pszHost = "";
    const char* pszIPv4 = "";
    const char* pszIPv6 = "";
    const char* pszDNS = "";
    const char* pszSerial = "";
};

DeviceEntry Make(const Entry& e) {
    DeviceEntry entry{};
    std::strcpy(entry.szHostName, e.pszHost);
    std::strcpy(entry.szIPv4Address, e.pszIPv4);
    std::strcpy(entry.szIPv6Address, e.pszIPv6);
    std::strcpy(entry.szDNSName, e.pszDNS);
    std::strcpy(entry.szSerialNumber, e.pszSerial);
    return entry;
}

TEST(DeviceListLine, PartsFollowTheEntry) {
    const struct {
        Entry entry;
        const char* pszLine;
    } cases[] = {
        {{"logger", "10.77.1.5", "", "", "A123"}, "logger  (10.77.1.5)  # A123"},
        {{"", "10.77.1.5", "", "", "A123"}, "  (10.77.1.5)  # A123"},  // no host field
        {{"Logger7", "10.77.1.5", "", "", "LOGGER7"}, "Logger7  (10.77.1.5)"},
        {{"logger", "10.77.1.5"}, "logger  (10.77.1.5)  # "},  // empty serial number
        {{"h", "10.77.1.5", "fe80::1", "", "S"}, "h  (10.77.1.5)  (fe80::1)  # S"},
        {{"@C1@.x", "", "", "", "@b"}, "@C1@.x  # @b"},  // shown literally later
        // ASCII letters alone fold, whatever the locale says of I and i or of umlauts.
        {{"logger-i1", "", "", "", "LOGGER-I1"}, "logger-i1"},
        {{"\xC4", "", "", "", "\xE4"}, "\xC4  # \xE4"},
        {{"[", "", "", "", "{"}, "[  # {"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceListLine(Make(c.entry)), c.pszLine);
    }
}

// Makes an 8-bit locale in a folder of the test's own (glibc's localedef), so that the
// comparison is tried where the C library would fold other letters.
bool MakeLocale(const std::string& folder, const char* pszInput, const char* pszCharmap) {
    const std::string command = "localedef -i " + std::string(pszInput) + " -f " + pszCharmap +
                                " " + folder + "/" + pszInput + "." + pszCharmap +
                                " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(EqualIgnoringAsciiCase, FoldsOnlyAsciiLettersWhateverTheLocale) {
    char szFolder[] = "/tmp/morva-locales-XXXXXX";
    ASSERT_NE(mkdtemp(szFolder), nullptr);
    if (!MakeLocale(szFolder, "tr_TR", "ISO-8859-9") ||
        !MakeLocale(szFolder, "de_DE", "ISO-8859-1")) {
        const char* pszCi = std::getenv("CI");
        ASSERT_FALSE(pszCi != nullptr && std::string(pszCi) == "true")
            << "localedef could not make the test locales (package locales)";
        GTEST_SKIP() << "localedef could not make the test locales (package locales)";
    }
    setenv("LOCPATH", szFolder, 1);

    // In Turkish the C library lowers "I" to a dotless i (0xFD), so strcasecmp tells
    // "I" and "i" apart. (AddressSanitizer's strcasecmp folds ASCII alone, so the check
    // of the locale looks at tolower.)
    ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.ISO-8859-9"), nullptr);
    ASSERT_EQ(std::tolower('I'), 0xFD);
    EXPECT_TRUE(EqualIgnoringAsciiCase("LOGGER-I1", "logger-i1"));
    EXPECT_TRUE(EqualIgnoringAsciiCase("Logger-A1", "lOGGER-a1"));
    EXPECT_TRUE(EqualIgnoringAsciiCase("", ""));
    EXPECT_FALSE(EqualIgnoringAsciiCase("logger", "logger1"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("logger1", "logger"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("@", "`"));  // 0x40 and 0x60 are no letters

    // In Latin-1 the C library folds umlauts; the device texts' comparison does not.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.ISO-8859-1"), nullptr);
    ASSERT_EQ(std::tolower(0xC4), 0xE4);
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xC4", "\xE4"));

    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::system(("rm -rf " + std::string(szFolder)).c_str());
}

TEST(DeviceUrl, EachWayTakesTheFirstTextItHas) {
    const DeviceEntry all = Make({"logger", "10.77.1.5", "", "logger.lab", "S"});
    EXPECT_EQ(DeviceUrl(all, OpenBy::Name), "http://logger.lab/");
    EXPECT_EQ(DeviceUrl(all, OpenBy::IPv4Address), "http://10.77.1.5/");
    EXPECT_EQ(DeviceUrl(all, OpenBy::DoubleClick), "http://10.77.1.5/");

    // A double-click takes the DNS name before the host name.
    const DeviceEntry names = Make({"logger", "", "", "logger.lab"});
    EXPECT_EQ(DeviceUrl(names, OpenBy::DoubleClick), "http://logger.lab/");

    const DeviceEntry hostOnly = Make({"logger"});
    EXPECT_EQ(DeviceUrl(hostOnly, OpenBy::Name), "http://logger/");
    EXPECT_EQ(DeviceUrl(hostOnly, OpenBy::IPv4Address), std::nullopt);
    EXPECT_EQ(DeviceUrl(hostOnly, OpenBy::DoubleClick), "http://logger/");

    const DeviceEntry ipv6Only = Make({"", "", "fe80::1", "x.lab"});
    EXPECT_EQ(DeviceUrl(ipv6Only, OpenBy::DoubleClick), "http://[fe80::1]/");

    const DeviceEntry addressOnly = Make({"", "10.77.1.5"});
    EXPECT_EQ(DeviceUrl(addressOnly, OpenBy::Name), std::nullopt);
    EXPECT_EQ(DeviceUrl(addressOnly, OpenBy::DoubleClick), "http://10.77.1.5/");
    EXPECT_EQ(DeviceUrl(Make({}), OpenBy::DoubleClick), std::nullopt);
}

}  // namespace
