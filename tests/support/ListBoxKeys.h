// What the list box's keys do to its selection, from line 1 of "alpha", "bravo",
// "charlie", "cobalt", "delta" and fifteen "echo": the same table drives the stand-in
// (keys typed through the X server) and Windows' own list box (key messages).
#pragma once

#include <cstdint>

namespace test {

struct ListBoxKey {
    const char* pszName;   // the key as xdotool names it
    uint32_t nVirtualKey;  // its WM_KEYDOWN code, or 0 for a typed character
    char chTyped;          // the WM_CHAR it makes
    int nSelection;        // the line selected after it
};

inline constexpr ListBoxKey kListBoxKeys[] = {
    {"End", 0x23, 0, 19}, {"Home", 0x24, 0, 0}, {"c", 0, 'c', 2},
    {"c", 0, 'c', 3},     {"c", 0, 'c', 2},  // the next "c", round again
    {"D", 0, 'D', 4},     {"Up", 0x26, 0, 3},   {"Page_Up", 0x21, 0, 0},
};

}  // namespace test
