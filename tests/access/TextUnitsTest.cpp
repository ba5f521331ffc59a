// How a screen reader reads the report: offsets in characters, the units around an
// offset, what changed between two texts, and which new lines are announced.
#include <gtest/gtest.h>

#include "platform/access/module/TextUnits.h"

namespace {

using platform::access::ChangeBetween;
using platform::access::TextChange;
using platform::access::TextSpan;
using platform::access::TextUnit;
using platform::access::UnitAt;

TEST(TextUnits, CharactersAreCodePointsNotBytes) {
    const std::string utf8 =
        "a\xC3\xA4\xE2\x82\xAC"
        "b";  // a ä € b
    EXPECT_EQ(platform::access::DecodeUtf8(utf8), U"a\u00E4\u20ACb");
    EXPECT_EQ(platform::access::EncodeUtf8(U"a\u00E4\u20ACb"), utf8);
    const struct {
        int nByte;
        int nCharacter;
    } cases[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {7, 4}, {99, 4}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::access::CharacterOffset(utf8, c.nByte), c.nCharacter) << c.nByte;
    }
    const struct {
        int nCharacter;
        int nByte;
    } back[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, 7}, {9, 7}, {-1, 0}};
    for (const auto& c : back) {
        EXPECT_EQ(platform::access::ByteOffset(utf8, c.nCharacter), c.nByte) << c.nCharacter;
    }
}

TEST(TextUnits, TheUnitAroundAnOffset) {
    const std::u32string text = U"Found device\n  serial = A1,\n\nlast";
    const struct {
        TextUnit unit;
        int nOffset;
        TextSpan span;
    } cases[] = {
        {TextUnit::Character, 0, {0, 1}},
        {TextUnit::Character, 40, {32, 33}},  // past the end: the last character
        {TextUnit::Word, 0, {0, 6}},          // the word and the space after it
        {TextUnit::Word, 3, {0, 6}},
        {TextUnit::Word, 5, {0, 6}},     // on the space: the word before it
        {TextUnit::Word, 8, {6, 15}},    // across the line break and the indent
        {TextUnit::Word, 17, {15, 24}},  // "serial = ": "=" ends a word
        {TextUnit::Word, 24, {24, 29}},  // "A1,\n\n"
        {TextUnit::Line, 0, {0, 13}},    // the line and its break
        {TextUnit::Line, 12, {0, 13}},   // on the break itself
        {TextUnit::Line, 13, {13, 28}},
        {TextUnit::Line, 28, {28, 29}},  // an empty line is its break
        {TextUnit::Line, 31, {29, 33}},  // the last line has no break
        {TextUnit::Line, 33, {29, 33}},  // at the end: the last line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitAt(text, c.nOffset, c.unit), c.span)
            << "unit " << static_cast<int>(c.unit) << " at " << c.nOffset;
    }
    EXPECT_EQ(UnitAt(U"", 0, TextUnit::Line), (TextSpan{0, 0}));
}

TEST(TextUnits, TheChangeBetweenTwoTexts) {
    const struct {
        std::u32string before;
        std::u32string after;
        TextChange change;
    } cases[] = {
        {U"a\n", U"a\nb\n", {2, 0, 2}},  // appended
        {U"a\n", U"a\na\n", {2, 0, 2}},  // appended, repeating the end
        {U"", U"new\n", {0, 0, 4}},           {U"old\n", U"", {0, 4, 0}},  // cleared
        {U"old text\n", U"new\n", {0, 8, 3}},  // replaced: the common end stays
        {U"same", U"same", {4, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeBetween(c.before, c.after), c.change)
            << platform::access::EncodeUtf8(c.before) << " -> "
            << platform::access::EncodeUtf8(c.after);
    }
}

TEST(TextUnits, NewHeadingsAreAnnouncedNotTheirDetails) {
    using Lines = std::vector<std::u32string>;
    const struct {
        std::u32string inserted;
        bool bAtLineStart;
        Lines announced;
    } cases[] = {
        {U"Found device\n  at IPv4 address 10.77.1.10\n\n", true, {U"Found device"}},
        {U"\n... done.\n", true, {U"... done."}},
        {U" continued\nWARNING: x\n", false, {U"WARNING: x"}},  // the first line goes on
        {U"tail only", false, {}},
        {U"", true, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::access::LinesToAnnounce(c.inserted, c.bAtLineStart), c.announced)
            << platform::access::EncodeUtf8(c.inserted);
    }
}

}  // namespace
