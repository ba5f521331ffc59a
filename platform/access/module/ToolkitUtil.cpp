#include "platform/access/module/ToolkitUtil.h"

#include <FL/Enumerations.H>

#include <map>
#include <string>
#include <utility>

#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/ObjectKinds.h"

namespace platform::access {
namespace {

AtkObject* g_pRoot = nullptr;
// Each listener's signal and emission hook, by the id handed out for it.
std::map<guint, std::pair<guint, gulong>> g_listeners;
guint g_nNextListener = 1;

AtkObject* Root() {
    return g_pRoot;
}

const gchar* ToolkitName() {
    return "FLTK";
}

const gchar* ToolkitVersion() {
    static const std::string version = std::to_string(FL_MAJOR_VERSION) + "." +
                                       std::to_string(FL_MINOR_VERSION) + "." +
                                       std::to_string(FL_PATCH_VERSION);
    return version.c_str();
}

guint AddGlobalListener(GSignalEmissionHook pfnListener, const gchar* pszEventType) {
    gchar** ppParts = g_strsplit(pszEventType, ":", 3);
    GType type = 0;
    const gchar* pszSignal = nullptr;
    if (ppParts[0] != nullptr && ppParts[1] != nullptr && g_str_equal(ppParts[0], "window")) {
        type = DialogObjectType();
        pszSignal = ppParts[1];
    } else if (ppParts[0] != nullptr && ppParts[1] != nullptr && ppParts[2] != nullptr) {
        type = g_type_from_name(ppParts[1]);
        pszSignal = ppParts[2];
    }
    guint nId = 0;
    if (type != 0) {
        // A signal is found only once its type's class or interface exists.
        gpointer pClass =
            G_TYPE_IS_INTERFACE(type) ? g_type_default_interface_ref(type) : g_type_class_ref(type);
        if (const guint nSignal = g_signal_lookup(pszSignal, type); nSignal != 0) {
            const gulong nHook =
                g_signal_add_emission_hook(nSignal, 0, pfnListener, g_strdup(pszEventType), g_free);
            nId = g_nNextListener++;
            g_listeners[nId] = {nSignal, nHook};
        }
        if (G_TYPE_IS_INTERFACE(type)) {
            g_type_default_interface_unref(pClass);
        } else {
            g_type_class_unref(pClass);
        }
    }
    g_strfreev(ppParts);
    return nId;
}

void RemoveGlobalListener(guint nId) {
    const auto it = g_listeners.find(nId);
    if (it != g_listeners.end()) {
        g_signal_remove_emission_hook(it->second.first, it->second.second);
        g_listeners.erase(it);
    }
}

}  // namespace

void InstallToolkitUtil(AtkObject* pRoot) {
    g_pRoot = pRoot;
    auto* pUtil = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    pUtil->get_root = Root;
    pUtil->get_toolkit_name = ToolkitName;
    pUtil->get_toolkit_version = ToolkitVersion;
    pUtil->add_global_event_listener = AddGlobalListener;
    pUtil->remove_global_event_listener = RemoveGlobalListener;
    // The interfaces whose signals the bridge listens to by name.
    for (GType type : {ATK_TYPE_OBJECT, ATK_TYPE_TEXT, ATK_TYPE_SELECTION, ATK_TYPE_COMPONENT,
                       ATK_TYPE_WINDOW, ATK_TYPE_ACTION, ATK_TYPE_IMAGE}) {
        g_type_ensure(type);
    }
}

void ClearToolkitRoot() {
    g_pRoot = nullptr;
}

}  // namespace platform::access
