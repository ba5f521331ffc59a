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
    HWND Focus() const override { return nullptr; }
    WindowKind KindOf(HWND) const override { return WindowKind::Dialog; }
    HWND ParentOf(HWND) const override { return nullptr; }
    std::vector<HWND> ChildrenOf(HWND) const override { return {}; }
    std::string TextOf(HWND) const override { return {}; }
    bool IsEnabled(HWND) const override { return false; }
    bool IsVisible(HWND) const override { return false; }
    bool IsTabStop(HWND) const override { return false; }
    bool IsDefaultButton(HWND) const override { return false; }
    bool HasOwner(HWND) const override { return false; }
    bool BoxOf(HWND, bool, platform::ScreenBox&) const override { return false; }
    std::vector<std::string> ItemsOf(HWND) const override { return {}; }
    int SelectedItem(HWND) const override { return -1; }
    void SelectionOf(HWND, int& nStart, int& nEnd) const override { nStart = nEnd = 0; }
    bool CharacterBox(HWND, int, const std::string&, bool, platform::ScreenBox&) const override {
        return false;
    }
    void WatchDescriptor(int, int, void (*)(int, void*), void*) override {}
    void ForgetDescriptor(int) override {}
    void AddTimeout(int, void (*)(void*), void*) override {}
    void RemoveTimeout(void (*)(void*), void*) override {}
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
