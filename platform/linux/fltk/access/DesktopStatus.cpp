/*
 * Finds out whether the desktop wants accessibility and calls back once when it does. The
 * constructor starts an asynchronous connection to the given bus; once connected, it subscribes to
 * property changes and watches for the launcher, whose appearance triggers a full read. Replies
 * and change signals both end in Take, which can only switch on, never off. The callbacks carry a
 * raw pointer to the object, so the destructor has to cancel or detach them.
 */
#include "platform/linux/fltk/access/DesktopStatus.h"

#include <cstdlib>
#include <cstring>

namespace platform::access {
namespace {

constexpr const char* kLauncher = "org.a11y.Bus";
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
// A launcher that does not answer in this time counts as off until it says otherwise.
constexpr int kAnswerMs = 2000;

}  // namespace

DesktopStatus::DesktopStatus(const std::string& busAddress, std::function<void()> pfnSwitchedOn)
    : m_pfnSwitchedOn(std::move(pfnSwitchedOn)), m_pCancellable(g_cancellable_new()) {
    // Only the exact value "1" forces the switch; "0" or an unset variable leaves the answer to
    // the bus. When forced, the callback runs before the constructor returns and no connection is
    // made.
    if (const char* pszForced = std::getenv("GNOME_ACCESSIBILITY");
        pszForced != nullptr && std::strcmp(pszForced, "1") == 0) {
        SwitchOn();
        return;
    }
    g_dbus_connection_new_for_address(
        busAddress.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, m_pCancellable, OnConnected, this);
}

DesktopStatus::~DesktopStatus() {
    // Pending calls still complete after this, but with an error, so their handlers see null and
    // return before touching the destroyed object.
    g_cancellable_cancel(m_pCancellable);
    if (m_nWatch != 0) {
        g_bus_unwatch_name(m_nWatch);
    }
    if (m_pBus != nullptr) {
        if (m_nSubscription != 0) {
            g_dbus_connection_signal_unsubscribe(m_pBus, m_nSubscription);
        }
        g_object_unref(m_pBus);
    }
    g_object_unref(m_pCancellable);
}

void DesktopStatus::OnConnected(GObject*, GAsyncResult* pResult, gpointer pThis) {
    GDBusConnection* pBus = g_dbus_connection_new_for_address_finish(pResult, nullptr);
    if (pBus == nullptr) {
        return;  // no bus, or cancelled: accessibility stays off
    }
    auto* pStatus = static_cast<DesktopStatus*>(pThis);
    pStatus->m_pBus = pBus;
    // The interface name is matched against the signal's first argument, so changes to the
    // launcher's other interfaces are not delivered.
    pStatus->m_nSubscription = g_dbus_connection_signal_subscribe(
        pBus, kLauncher, "org.freedesktop.DBus.Properties", "PropertiesChanged", kLauncherPath,
        kStatus, G_DBUS_SIGNAL_FLAGS_NONE, OnPropertiesChanged, pThis, nullptr);
    // The launcher may come later, with the screen reader.
    pStatus->m_nWatch =
        g_bus_watch_name_on_connection(pBus, kLauncher, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       OnLauncherAppeared, nullptr, pThis, nullptr);
}

void DesktopStatus::OnLauncherAppeared(GDBusConnection*, const gchar*, const gchar*,
                                       gpointer pThis) {
    static_cast<DesktopStatus*>(pThis)->ReadProperties();
}

void DesktopStatus::ReadProperties() {
    // The watch also reports a launcher that is already running, so this makes the first read too.
    // The call itself does not start one.
    g_dbus_connection_call(m_pBus, kLauncher, kLauncherPath, "org.freedesktop.DBus.Properties",
                           "GetAll", g_variant_new("(s)", kStatus), G_VARIANT_TYPE("(a{sv})"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, kAnswerMs, m_pCancellable, OnProperties,
                           this);
}

void DesktopStatus::OnProperties(GObject* pSource, GAsyncResult* pResult, gpointer pThis) {
    GVariant* pReply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(pSource), pResult, nullptr);
    if (pReply == nullptr) {
        return;
    }
    GVariant* pProperties = g_variant_get_child_value(pReply, 0);
    static_cast<DesktopStatus*>(pThis)->Take(pProperties);
    g_variant_unref(pProperties);
    g_variant_unref(pReply);
}

void DesktopStatus::OnPropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                        const gchar*, GVariant* pParameters, gpointer pThis) {
    // Child 0 is the interface name, child 1 the dictionary of changed values.
    GVariant* pChanged = g_variant_get_child_value(pParameters, 1);
    static_cast<DesktopStatus*>(pThis)->Take(pChanged);
    g_variant_unref(pChanged);
}

void DesktopStatus::Take(GVariant* pProperties) {
    // A lookup leaves its variable alone when the key is absent, so a signal carrying only
    // ScreenReaderEnabled = true leaves bEnabled FALSE and still switches on.
    gboolean bEnabled = FALSE;
    gboolean bScreenReader = FALSE;
    g_variant_lookup(pProperties, "IsEnabled", "b", &bEnabled);
    g_variant_lookup(pProperties, "ScreenReaderEnabled", "b", &bScreenReader);
    if (bEnabled || bScreenReader) {
        SwitchOn();
    }
}

void DesktopStatus::SwitchOn() {
    if (!m_bOn) {
        // Set before the call, so a repeated report cannot run the callback twice.
        m_bOn = true;
        m_pfnSwitchedOn();
    }
}

}  // namespace platform::access
