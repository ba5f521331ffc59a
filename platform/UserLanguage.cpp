/*
 * Derives the answer from environment variables, read afresh at each call; an empty variable
 * counts as unset, and none set means English.
 */
#include "UserLanguage.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

bool UserInterfaceIsGerman() {
    for (const char* pszVariable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* pszValue = std::getenv(pszVariable);
        if (pszValue != nullptr && *pszValue != '\0') {
            return std::strncmp(pszValue, "de", 2) == 0;
        }
    }
    return false;
}
