// Loads the accessibility module when the desktop wants it, and answers the module's
// questions about the dialogs from the FLTK backend.
#include <FL/Fl.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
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
#include "platform/ui/linux/EditWindow.h"
#include "platform/ui/linux/ListBoxWindow.h"
#include "platform/ui/linux/Resources.h"
#include "platform/ui/linux/fltk/FltkBackend.h"

namespace platform {
namespace {

// A widget's place in its top window, or on the screen.
ScreenBox WidgetBox(Fl_Widget* pWidget, bool bOnScreen) {
    // A window's window() is the one around it, not itself, so a dialog's view is recognised by
    // as_window() first.
    Fl_Window* pWindow = pWidget->as_window() != nullptr ? pWidget->as_window() : pWidget->window();
    const bool bDialog = pWidget == pWindow;
    // A dialog's x() and y() are its place on the screen, a control's its place in the dialog, so
    // a dialog starts at 0, 0. With the window at 100, 50 on the screen, a button at 10, 20
    // becomes 110, 70, and the dialog itself 100, 50.
    ScreenBox box{bDialog ? 0 : pWidget->x(), bDialog ? 0 : pWidget->y(), pWidget->w(),
                  pWidget->h()};
    if (bOnScreen && pWindow != nullptr) {
        box.x += pWindow->x_root();
        box.y += pWindow->y_root();
    }
    return box;
}

// Reads the windows directly but acts on them only by posted messages, so a request returns before
// the program has handled it. Handles are dereferenced unchecked and must belong to live windows.
class BackendHost : public AccessibilityHost {
public:
    std::vector<HWND> Dialogs() const override { return TheFltkBackend()->DialogsOnScreen(); }
    HWND Focus() const override { return GetFocus(); }

    WindowKind KindOf(HWND hWnd) const override { return hWnd->Kind(); }
    HWND ParentOf(HWND hWnd) const override { return hWnd->Parent(); }
    // The pointers are borrowed: the parent keeps ownership, so the list is good only until a
    // child is destroyed.
    std::vector<HWND> ChildrenOf(HWND hWnd) const override {
        std::vector<HWND> children;
        for (const auto& pChild : hWnd->Children()) {
            children.push_back(pChild.get());
        }
        return children;
    }
    std::string TextOf(HWND hWnd) const override { return hWnd->Text(); }
    bool IsEnabled(HWND hWnd) const override { return hWnd->IsEnabled(); }
    bool IsVisible(HWND hWnd) const override { return hWnd->IsVisible(); }
    bool IsTabStop(HWND hWnd) const override { return (hWnd->Style() & WS_TABSTOP) != 0; }
    bool IsDefaultButton(HWND hWnd) const override { return hWnd->IsDefaultButton(); }
    bool HasOwner(HWND hDialog) const override { return hDialog->OwnerWindow() != nullptr; }
    // False, with box left as it was, for a window that has no widget, as before CreateView or
    // after DestroyView.
    bool BoxOf(HWND hWnd, bool bOnScreen, ScreenBox& box) const override {
        Fl_Widget* pWidget = TheFltkBackend()->WidgetOf(hWnd);
        if (pWidget == nullptr) {
            return false;
        }
        box = WidgetBox(pWidget, bOnScreen);
        return true;
    }

    // The cast is unchecked here and in the list and edit methods below; the caller must know the
    // kind from KindOf.
    std::vector<std::string> ItemsOf(HWND hList) const override {
        return static_cast<const ListBoxWindow*>(hList)->Items();
    }
    int SelectedItem(HWND hList) const override {
        return static_cast<const ListBoxWindow*>(hList)->Selection();
    }
    void SelectionOf(HWND hEdit, int& nStart, int& nEnd) const override {
        const auto* pEdit = static_cast<const EditWindow*>(hEdit);
        nStart = pEdit->SelectionStart();
        nEnd = pEdit->SelectionEnd();
    }
    // nShownByte counts in the view's buffer, which holds the display form of the text, not in the
    // control's own text. The buffer is null until the view first applies its state.
    bool CharacterBox(HWND hEdit, int nShownByte, const std::string& character, bool bOnScreen,
                      ScreenBox& box) const override {
        auto* pView = static_cast<Fl_Text_Display*>(TheFltkBackend()->WidgetOf(hEdit));
        int x = 0;
        int y = 0;
        if (pView == nullptr || pView->buffer() == nullptr ||
            pView->position_to_xy(nShownByte, &x, &y) == 0) {
            return false;  // not drawn, or scrolled out of view
        }
        // fl_width and fl_height measure in the current font, so the view's font is set first. A
        // line break gets a box of no width.
        fl_font(pView->textfont(), pView->textsize());
        box = {x, y, character == "\n" ? 0 : static_cast<int>(fl_width(character.c_str())),
               fl_height()};
        if (bOnScreen) {
            box.x += pView->window()->x_root();
            box.y += pView->window()->y_root();
        }
        return true;
    }

    std::string ImageName(HWND hPicture) const override {
        auto* hDialog = static_cast<DialogWindow*>(GetParent(hPicture));
        // Children and template controls stand in the same order, as CreateView pairs them, so the
        // picture's index among the children finds its image.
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

    // Posts the same command as a mouse click on the button, so the dialog cannot tell the two
    // apart.
    void Click(HWND hButton) override {
        PostMessageA(GetParent(hButton), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(hButton->Id()), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hButton));
    }

    // LB_SETCURSEL does not notify the parent on Windows, so the notification is posted
    // separately, and second, so that its handler finds the new selection.
    void SelectItem(HWND hList, int nIndex) override {
        PostMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        PostMessageA(GetParent(hList), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(hList->Id()), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(hList));
    }

    // Equal start and end select nothing and only move the caret.
    void SetCaret(HWND hEdit, int nOffset) override {
        PostMessageA(hEdit, EM_SETSEL, static_cast<WPARAM>(nOffset), nOffset);
    }

    void WatchDescriptor(int nFd, int nEvents, void (*pfnReady)(int, void*),
                         void* pContext) override {
        int nWhen = 0;
        nWhen |= (nEvents & kDescriptorReadable) != 0 ? FL_READ : 0;
        nWhen |= (nEvents & kDescriptorWritable) != 0 ? FL_WRITE : 0;
        nWhen |= (nEvents & kDescriptorFailed) != 0 ? FL_EXCEPT : 0;
        Fl::add_fd(nFd, nWhen, pfnReady, pContext);
    }
    // Without an event mask, FLTK drops the descriptor's watches for reading, writing and failure
    // together.
    void ForgetDescriptor(int nFd) override { Fl::remove_fd(nFd); }
    void AddTimeout(int nMs, void (*pfnDue)(void*), void* pContext) override {
        // FLTK counts in seconds and fires once: 250 ms becomes 0.25. Dividing by 1000 as an
        // integer would make that 0.
        Fl::add_timeout(nMs / 1000.0, pfnDue, pContext);
    }
    void RemoveTimeout(void (*pfnDue)(void*), void* pContext) override {
        Fl::remove_timeout(pfnDue, pContext);
    }
};

// The module is given this object's address, so it has static storage and outlives every call.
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
    // An empty variable counts as unset.
    if (const char* pszAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        pszAddress != nullptr && *pszAddress != '\0') {
        return pszAddress;
    }
    // With XDG_RUNTIME_DIR at /run/user/1000 the answer is unix:path=/run/user/1000/bus, provided
    // a socket is there. The error_code form keeps a missing path from throwing.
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
        // A candidate that exists but fails to load gives way to the next. RTLD_NOW makes an
        // unresolved symbol fail here, not at a later call.
        if (void* pModule = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return pModule;
        }
    }
    return nullptr;
}

// The module is never closed once started, as g_pEvents is used for the rest of the run. If the
// module or its start function is not found, g_pEvents stays null.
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

// Null until LoadModule has started the module, which may be never.
AccessibilityEvents* Accessibility() {
    return g_pEvents;
}

// Called again and again as the thread waits: polling goes on each time, while the choice of how
// to start is made once.
void FollowAccessibility() {
    static bool s_bStarted = false;
    if (g_pWatch != nullptr) {
        g_pWatch->Poll();
    }
    if (s_bStarted || IsSet("NO_AT_BRIDGE")) {
        return;
    }
    // Set before the attempt, so a missing module or bus is not looked for again at every wait.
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
