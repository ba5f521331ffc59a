// Whether the desktop wants accessibility: the accessibility bus launcher's org.a11y.Status
// properties IsEnabled and ScreenReaderEnabled on the session bus, read without starting
// the launcher (no auto-start), and followed when they change or the launcher starts
// later (a screen reader started after the program). GNOME_ACCESSIBILITY=1 asks for it
// whatever the properties say. Nothing here waits: a bus that does not answer leaves
// accessibility off.
#pragma once

// The stand-in's Windows types first: GLib defines TRUE and FALSE as macros.
#include "platform/system/WinTypes.h"

#include <gio/gio.h>

#include <functional>
#include <string>

namespace platform::access {

class DesktopStatus {
public:
    // pfnSwitchedOn runs once, on the window's thread, when accessibility is wanted.
    DesktopStatus(const std::string& busAddress, std::function<void()> pfnSwitchedOn);
    ~DesktopStatus();
    DesktopStatus(const DesktopStatus&) = delete;
    DesktopStatus& operator=(const DesktopStatus&) = delete;

private:
    static void OnConnected(GObject* pSource, GAsyncResult* pResult, gpointer pThis);
    static void OnLauncherAppeared(GDBusConnection* pBus, const gchar* pszName,
                                   const gchar* pszOwner, gpointer pThis);
    static void OnProperties(GObject* pSource, GAsyncResult* pResult, gpointer pThis);
    static void OnPropertiesChanged(GDBusConnection* pBus, const gchar* pszSender,
                                    const gchar* pszPath, const gchar* pszInterface,
                                    const gchar* pszSignal, GVariant* pParameters, gpointer pThis);
    void ReadProperties();
    // Looks at a dictionary of the status properties.
    void Take(GVariant* pProperties);
    void SwitchOn();

    std::function<void()> m_pfnSwitchedOn;
    GCancellable* m_pCancellable;
    GDBusConnection* m_pBus = nullptr;
    guint m_nWatch = 0;
    guint m_nSubscription = 0;
    bool m_bOn = false;
};

}  // namespace platform::access
