// Helpers for tests of the real FLTK windows under Xvfb: wait for a condition with a
// deadline while FLTK handles events, and drive the mouse and keys with xdotool.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace test {

// Lets FLTK handle events until the condition holds; false after the deadline.
inline bool PumpUntil(const std::function<bool()>& condition, double dSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(dSeconds * 1000));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Fl::wait(0.02);
    }
    return true;
}

// Lets FLTK handle every event the X server holds for the program so far. Once xdotool
// has returned, the server has its input; a round trip then brings every event that
// input made, so a test can look at the outcome without waiting for a time.
inline void Settle() {
    XSync(fl_display, False);
    while (XQLength(fl_display) > 0) {
        Fl::check();
    }
    Fl::check();
}

// The status of a window test program that finds no display: the skip status, but in CI
// (CI=true), where nothing may be skipped, a failure.
inline int SkipWithoutDisplay() {
    const char* pszCi = std::getenv("CI");
    const bool bCi = pszCi != nullptr && std::string(pszCi) == "true";
    std::fprintf(stderr, "%s: no display for the window tests%s\n", bCi ? "FAIL" : "SKIP",
                 bCi ? " (CI=true: nothing is skipped)" : "");
    return bCi ? 1 : 77;
}

// Runs xdotool with the arguments and waits for it; X events it makes reach FLTK when
// the test pumps next.
inline bool XDoTool(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

}  // namespace test
