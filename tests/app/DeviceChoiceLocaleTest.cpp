// Host names and serial numbers compare in ASCII whatever the C library's locale says.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DeviceChoice.h"

namespace {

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
    // (The letters are read at run time: an optimising compiler folds tolower of a
    // constant by the C locale's rule.)
    ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.ISO-8859-9"), nullptr);
    volatile int chUpperI = 'I';
    ASSERT_EQ(std::tolower(chUpperI), 0xFD);
    EXPECT_TRUE(EqualIgnoringAsciiCase("LOGGER-I1", "logger-i1"));
    EXPECT_TRUE(EqualIgnoringAsciiCase("Logger-A1", "lOGGER-a1"));
    EXPECT_TRUE(EqualIgnoringAsciiCase("", ""));
    EXPECT_FALSE(EqualIgnoringAsciiCase("logger", "logger1"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("logger1", "logger"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("@", "`"));  // 0x40 and 0x60 are no letters

    // In Latin-1 the C library folds umlauts; the device texts' comparison does not.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.ISO-8859-1"), nullptr);
    volatile int chUpperAUmlaut = 0xC4;
    ASSERT_EQ(std::tolower(chUpperAUmlaut), 0xE4);
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xC4", "\xE4"));

    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::error_code error;
    std::filesystem::remove_all(szFolder, error);
}

}  // namespace
