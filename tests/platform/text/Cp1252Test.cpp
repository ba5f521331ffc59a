// Windows-1252 to UTF-8 and UTF-16, as every text that leaves the program is converted.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Cp1252.h"

namespace {

TEST(Cp1252, ConvertsEveryByteAndKnowsItsLength) {
    EXPECT_EQ(Cp1252ToUtf8("Ger\xE4t \x80 \x9F \x83"),
              "Ger\xC3\xA4t \xE2\x82\xAC \xC5\xB8 \xC6\x92");
    // Bytes Windows-1252 leaves undefined never become C1 control characters.
    for (const char c : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, c)), "\xEF\xBF\xBD");
    }
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(Utf8LengthOfCp1252(static_cast<unsigned char>(byte)), Cp1252ToUtf8(one).size())
            << byte;
    }
    // The same characters in UTF-16, for the wide calls.
    EXPECT_EQ(Cp1252ToUtf16("Ger\xE4t \x80 \x9F \x81"), u"Ger\u00E4t \u20AC \u0178 \uFFFD");
}

TEST(Utf8ToCp1252, TakesBackWhatWindows1252HasAndMarksTheRest) {
    const struct {
        const char* pszUtf8;
        const char* pszCp1252;
    } cases[] = {
        {"Anlage-S\xC3\xBC"
         "d",
         "Anlage-S\xFC"
         "d"},
        {"\xE2\x82\xAC 5 \xE2\x80\x93 6", "\x80 5 \x96 6"},  // euro sign, en dash
        {"\xE4\xB8\xAD", "?"},                               // a character it has no byte for
        {"\xC3", "?"},                                       // cut short
        {"\xFF\xC0\xAF", "???"},                             // no UTF-8
        {"\xEF\xBF\xBD", "?"},                               // U+FFFD stays a mark
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.pszUtf8), c.pszCp1252) << c.pszUtf8;
    }
}

}  // namespace
