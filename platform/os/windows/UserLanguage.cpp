#include "platform/os/UserLanguage.h"

#include "platform/system/WinTypes.h"

// The language the user reads Windows in, which also picks the program's resources.
bool UserInterfaceIsGerman() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN;
}
