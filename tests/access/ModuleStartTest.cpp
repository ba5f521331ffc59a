// The screen-reader module when the accessibility bridge cannot start (no accessibility
// bus to reach): it gives up its objects, and ATK is left with no root that points into
// them.
// The stand-in's Windows types first: GLib defines TRUE and FALSE as macros.
#include "platform/access/Accessibility.h"

#include <atk/atk.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

// In the sanitizer build: whole stacks for every allocation, so that the bridge's own
// leak on its failed start is known by its name (tests/lsan.supp).
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {

class NoDialogs : public platform::AccessibilityHost {
public:
    std::vector<HWND> Dialogs() const override { return {}; }
    Fl_Widget* WidgetOf(HWND) const override { return nullptr; }
    HWND Focus() const override { return nullptr; }
    std::string ImageName(HWND) const override { return {}; }
    void Click(HWND) override {}
    void SelectItem(HWND, int) override {}
    void SetCaret(HWND, int) override {}
};

TEST(AccessModule, ABridgeThatCannotStartLeavesNoRoot) {
    // Neither bus can be reached: the bridge's start fails at once.
    setenv("AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent/at-spi-bus", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus", 1);
    unsetenv("DISPLAY");
    void* pModule = dlopen(MORVA_ACCESS_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pModule, nullptr) << dlerror();
    auto pfnStart = reinterpret_cast<platform::StartAccessibilityFunction>(
        dlsym(pModule, platform::kStartAccessibilityName));
    ASSERT_NE(pfnStart, nullptr);
    NoDialogs host;
    platform::AccessibilityEvents* pEvents = pfnStart(&host);
    ASSERT_NE(pEvents, nullptr);
    EXPECT_EQ(atk_get_root(), nullptr);
    pEvents->DialogShown(nullptr);  // told nothing without the bridge, and nothing breaks
}

}  // namespace
