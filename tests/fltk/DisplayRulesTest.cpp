// The FLTK backend's rules that need no display: the characters typed keys become, which
// window a held key's repeats belong to, and the report's text as the text view shows it.
#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/DisplayText.h"
#include "platform/ui/linux/fltk/Input.h"

namespace {

TEST(CharCodeOfKey, IsWhatWmCharWouldCarry) {
    const struct {
        int nKey;
        int nState;
        const char* pszText;
        UINT nChar;
    } cases[] = {
        {'a', FL_CTRL, "\x01", 1},  // Ctrl+A
        {'z', FL_CTRL, "\x1A", 26},
        {'+', 0, "+", 43},
        {'+', FL_SHIFT, "+", 43},
        {'+', FL_CTRL, "+", 0},  // Ctrl+"+" types nothing
        {'+', FL_ALT, "+", 0},   // Alt+"+" is a system character
        {'a', FL_ALT, "a", 0},
        {'a', 0, "a", 'a'},
        {0xe4, 0, "\xC3\xA4", 0xE4},     // a-umlaut: its Windows-1252 byte
        {0x20ac, 0, "\xE2\x82\xAC", 0},  // the euro sign has no byte of its own here
        {FL_Left, 0, "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::CharCodeOfKey(c.nKey, c.nState, c.pszText), c.nChar)
            << "key " << c.nKey << " state " << c.nState;
    }
}

// Two windows, A (the open-device dialog) and B (the main dialog below it); the X server
// repeats a held key as a release and a press at the same time.
TEST(KeyOrigin, AKeysRepeatsBelongToTheWindowItWentDownIn) {
    const Fl_Window* const pA = reinterpret_cast<const Fl_Window*>(0x1000);
    const Fl_Window* const pB = reinterpret_cast<const Fl_Window*>(0x2000);
    enum Kind { Down, Up };
    const struct {
        const char* pszName;
        std::vector<std::tuple<Kind, unsigned long, const Fl_Window*, bool>> steps;
    } cases[] = {
        {"Esc closes A; its repeats reach B and are not B's",
         {{Down, 100, pA, true},
          {Up, 760, nullptr, false},
          {Down, 760, pB, false},
          {Down, 800, pB, false},  // a repeat whose release was not reported
          {Up, 900, nullptr, false},
          {Down, 1500, pB, true}}},  // pressed anew: B's
        {"a key held in one window repeats there",
         {{Down, 100, pA, true}, {Up, 760, nullptr, false}, {Down, 760, pA, true}}},
        {"a key let go and pressed again in another window is that window's",
         {{Down, 100, pA, true}, {Up, 180, nullptr, false}, {Down, 400, pB, true}}},
    };
    for (const auto& c : cases) {
        platform::KeyOrigin keys;
        int nStep = 0;
        for (const auto& [kind, nTime, pWindow, bTaken] : c.steps) {
            if (kind == Up) {
                keys.KeyUp(FL_Escape, nTime);
            } else {
                EXPECT_EQ(keys.TakeKeyDown(FL_Escape, nTime, pWindow), bTaken)
                    << c.pszName << ", step " << nStep;
            }
            ++nStep;
        }
    }
    // Another key is a press of its own.
    platform::KeyOrigin keys;
    EXPECT_TRUE(keys.TakeKeyDown(FL_Escape, 100, pA));
    EXPECT_TRUE(keys.TakeKeyDown(FL_Enter, 150, pB));
}

TEST(DisplayText, IsUtf8WithTheLineBreaksAnEditControlShows) {
    const struct {
        const char* pszName;
        std::string cp1252;
        std::string shown;
    } cases[] = {
        {"CR LF is one line break", "a\r\nb\r\n", "a\nb\n"},
        {"a CR alone is not drawn", "a\rb", "ab"},
        {"a LF alone breaks the line", "a\nb", "a\nb"},
        {"German letters", "Ger\xE4t \xD6\xDF", "Ger\xC3\xA4t \xC3\x96\xC3\x9F"},
        {"0x80 is the euro sign", "\x80", "\xE2\x82\xAC"},
        {"0x9F is Y with diaeresis", "\x9F", "\xC5\xB8"},
        {"0x81, unassigned, is the replacement character", "\x81", "\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DisplayText(c.cp1252), c.shown) << c.pszName;
    }
}

TEST(DisplayText, OffsetsCountTheShownBytes) {
    const std::string cp1252 = "a\r\n\xE4\x80z";  // shown: "a\n" "\xC3\xA4" "\xE2\x82\xAC" "z"
    const struct {
        int nOffset;
        int nShown;
    } cases[] = {
        {0, 0},  {1, 1}, {2, 1},                  // the CR takes no place
        {3, 2},  {4, 4}, {5, 7}, {6, 8}, {7, 8},  // past the end: the end
        {-3, 0},                                  // before the start: the start
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DisplayOffset(cp1252, c.nOffset), c.nShown) << "offset " << c.nOffset;
    }
}

// The report's caret moves in the shown text and is kept in the control's text.
TEST(DisplayText, ShownOffsetsMapBackToTheControlsText) {
    const std::string cp1252 = "a\r\n\xE4\x80z";
    const struct {
        int nShown;
        int nOffset;
    } cases[] = {
        {0, 0}, {1, 1},           // before the line break: before its CR
        {2, 3}, {4, 4},  {7, 5},  // after a character of two and of three bytes
        {8, 6}, {20, 6},          // the end, and past it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ControlOffset(cp1252, c.nShown), c.nOffset) << "shown " << c.nShown;
        EXPECT_EQ(platform::DisplayOffset(cp1252, platform::ControlOffset(cp1252, c.nShown)),
                  std::min(c.nShown, 8));
    }
}

}  // namespace
