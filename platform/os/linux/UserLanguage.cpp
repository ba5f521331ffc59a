#include "platform/os/UserLanguage.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// The language part of a locale name or a LANGUAGE entry: "de" of "de_AT.UTF-8@euro".
std::string_view LanguageOf(std::string_view name) {
    return name.substr(0, name.find_first_of("_.@-"));
}

bool IsOneOfOurs(std::string_view language) {
    return language == "de" || language == "en";
}

}  // namespace

bool UserInterfaceIsGerman() {
    // LANGUAGE lists preferences, most wanted first: the first one the program has
    // resources for decides ("fr:de" is German). With none of ours it says nothing.
    if (const char* pszList = std::getenv("LANGUAGE")) {
        std::string_view list = pszList;
        while (!list.empty()) {
            const size_t nColon = list.find(':');
            const std::string_view language = LanguageOf(list.substr(0, nColon));
            if (IsOneOfOurs(language)) {
                return language == "de";
            }
            list = nColon == std::string_view::npos ? "" : list.substr(nColon + 1);
        }
    }
    for (const char* pszVariable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* pszValue = std::getenv(pszVariable);
        if (pszValue != nullptr && *pszValue != '\0') {
            return LanguageOf(pszValue) == "de";
        }
    }
    return false;
}
