// Loads the accessibility module when the desktop wants it, and answers the module's
// questions about the dialogs from the FLTK backend.
#include <FL/Fl.H>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/access/Accessibility.h"
#include "platform/access/bus/DesktopAccessibility.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WindowCalls.h"
#include "platform/ui/linux/DialogWindow.h"
#include "platform/ui/linux/Resources.h"
#include "platform/ui/linux/fltk/FltkBackend.h"

namespace platform {
namespace {

class BackendHost : public AccessibilityHost {
public:
    std::vector<HWND> Dialogs() const override { return TheFltkBackend()->DialogsOnScreen(); }
    Fl_Widget* WidgetOf(HWND hWnd) const override { return TheFltkBackend()->WidgetOf(hWnd); }
    HWND Focus() const override { return GetFocus(); }

    std::string ImageName(HWND hPicture) const override {
        auto* hDialog = static_cast<DialogWindow*>(GetParent(hPicture));
        const auto& children = hDialog->Children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].get() == hPicture) {
                const ImageResource* pImage = FindImage(hDialog->Template()->controls[i].nImageId);
                if (pImage != nullptr && pImage->pszDescription != nullptr) {
                    return Cp1252ToUtf8(pImage->pszDescription);
                }
            }
        }
        return {};
    }

    void Click(HWND hButton) override {
        PostMessageA(GetParent(hButton), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(hButton->Id()), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hButton));
    }

    void SelectItem(HWND hList, int nIndex) override {
        PostMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        PostMessageA(GetParent(hList), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(hList->Id()), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(hList));
    }

    void SetCaret(HWND hEdit, int nOffset) override {
        PostMessageA(hEdit, EM_SETSEL, static_cast<WPARAM>(nOffset), nOffset);
    }
};

BackendHost g_host;
AccessibilityEvents* g_pEvents = nullptr;
std::unique_ptr<DesktopAccessibility> g_pWatch;

// The bus client's socket, watched by FLTK's wait.
constexpr DescriptorWatch kFltkWatch = {
    [](int nFd, void (*pfnReadable)(int, void*), void* pContext) {
        Fl::add_fd(nFd, FL_READ, pfnReadable, pContext);
    },
    [](int nFd) { Fl::remove_fd(nFd); }};

// The session bus as GLib would find it, but never one it would have to start
// (autolaunch): without a bus nobody can ask for accessibility.
std::string SessionBusAddress() {
    if (const char* pszAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        pszAddress != nullptr && *pszAddress != '\0') {
        return pszAddress;
    }
    if (const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR"); pszRuntime != nullptr) {
        const std::filesystem::path socket = std::filesystem::path(pszRuntime) / "bus";
        std::error_code error;
        if (std::filesystem::is_socket(socket, error)) {
            return "unix:path=" + socket.string();
        }
    }
    return {};
}

// Beside the program in the build folder; in the library folder's morva-finder when
// installed (MORVA_ACCESS_MODULE_DIR, from the installation's prefix).
void* OpenModule() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return nullptr;
    }
    const std::filesystem::path folder = program.parent_path();
    for (const auto& candidate :
         {folder / "morva-finder-access.so",
          folder / ".." / MORVA_ACCESS_MODULE_DIR / "morva-finder-access.so"}) {
        if (void* pModule = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return pModule;
        }
    }
    return nullptr;
}

void LoadModule() {
    void* pModule = OpenModule();
    auto pfnStart =
        pModule != nullptr
            ? reinterpret_cast<StartAccessibilityFunction>(dlsym(pModule, kStartAccessibilityName))
            : nullptr;
    if (pfnStart != nullptr) {
        g_pEvents = pfnStart(&g_host);
    }
}

bool IsSet(const char* pszVariable) {
    const char* pszValue = std::getenv(pszVariable);
    return pszValue != nullptr && std::strcmp(pszValue, "1") == 0;
}

}  // namespace

AccessibilityEvents* Accessibility() {
    return g_pEvents;
}

void FollowAccessibility() {
    static bool s_bStarted = false;
    if (g_pWatch != nullptr) {
        g_pWatch->Poll();
    }
    if (s_bStarted || IsSet("NO_AT_BRIDGE")) {
        return;
    }
    s_bStarted = true;
    if (IsSet("GNOME_ACCESSIBILITY")) {
        LoadModule();
        return;
    }
    if (const std::string bus = SessionBusAddress(); !bus.empty()) {
        g_pWatch = std::make_unique<DesktopAccessibility>(bus, kFltkWatch, LoadModule);
    }
}

}  // namespace platform
