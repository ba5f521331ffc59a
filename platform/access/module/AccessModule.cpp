// The accessibility module, loaded once the desktop wants accessibility: loads the bridge,
// builds the dialogs' objects and passes every change on.
#include <dlfcn.h>

#include <memory>

#include "platform/access/Accessibility.h"
#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/MainContextPump.h"
#include "platform/access/module/ToolkitUtil.h"

namespace platform::access {
namespace {

class AccessModule : public AccessibilityEvents {
public:
    explicit AccessModule(AccessibilityHost& host) : m_host(host), m_pump(host) { SwitchOn(); }

    void DialogShown(HWND hDialog) override { Tell(&AccessibleTree::DialogShown, hDialog); }
    void DialogDestroyed(HWND hDialog) override { Tell(&AccessibleTree::DialogDestroyed, hDialog); }
    void FocusMoved(HWND hWnd) override { Tell(&AccessibleTree::FocusMoved, hWnd); }
    void StateChanged(HWND hWnd) override { Tell(&AccessibleTree::StateChanged, hWnd); }
    void TextChanged(HWND hWnd) override { Tell(&AccessibleTree::TextChanged, hWnd); }
    void SelectionChanged(HWND hWnd) override { Tell(&AccessibleTree::SelectionChanged, hWnd); }
    void ItemsChanged(HWND hWnd) override { Tell(&AccessibleTree::ItemsChanged, hWnd); }
    void AnswerQueries() override { m_pump.Run(); }

private:
    // Without the bridge, nothing is built and nothing is told.
    void Tell(void (AccessibleTree::*pfnChange)(HWND), HWND hWnd) {
        if (m_pTree != nullptr) {
            (m_pTree.get()->*pfnChange)(hWnd);
            m_pump.Run();  // sends the events now: the thread may be held next
        }
    }

    void SwitchOn() {
        void* pBridge = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        auto pfnInit = pBridge != nullptr ? reinterpret_cast<int (*)(int*, char***)>(
                                                dlsym(pBridge, "atk_bridge_adaptor_init"))
                                          : nullptr;
        if (pfnInit == nullptr) {
            return;  // no bridge installed: nothing to speak to
        }
        m_pTree = std::make_unique<AccessibleTree>(m_host);
        InstallToolkitUtil(m_pTree->Root());
        if (pfnInit(nullptr, nullptr) != 0) {
            ClearToolkitRoot();
            m_pTree.reset();
            return;
        }
        // A screen reader started after the program hears of the windows open now.
        for (HWND hDialog : m_host.Dialogs()) {
            m_pTree->DialogShown(hDialog);
        }
        m_pump.Run();
    }

    AccessibilityHost& m_host;
    MainContextPump m_pump;
    std::unique_ptr<AccessibleTree> m_pTree;
};

}  // namespace
}  // namespace platform::access

extern "C" __attribute__((visibility("default"))) platform::AccessibilityEvents*
MorvaStartAccessibility(platform::AccessibilityHost* pHost) {
    // One for the program's life: the bridge cannot be unloaded.
    static auto* s_pModule = new platform::access::AccessModule(*pHost);
    return s_pModule;
}
