#include "platform/ui/ResourceLanguage.h"

#include <optional>

#include "platform/os/UserLanguage.h"

namespace platform {
namespace {

std::optional<bool> g_bResourcesGerman;

}  // namespace

void UseResourceLanguage(bool bGerman) {
    g_bResourcesGerman = bGerman;
}

bool ResourcesAreGerman() {
    return g_bResourcesGerman.value_or(UserInterfaceIsGerman());
}

}  // namespace platform
