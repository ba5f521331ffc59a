// The interface language from the locale variables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/UserLanguage.h"

namespace {

TEST(UserInterfaceIsGerman, FollowsTheLocaleVariables) {
    const struct {
        const char* pszLanguage;
        const char* pszLcAll;
        const char* pszLang;
        bool bGerman;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", true},
        {nullptr, nullptr, "de", true},
        {nullptr, nullptr, "de@euro", true},
        {nullptr, nullptr, "dev_NULL", false},  // begins with "de", names no German
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, nullptr, false},
        {nullptr, "de_AT.UTF-8", "en_US.UTF-8", true},
        {nullptr, "", "de_DE.UTF-8", true},       // set but empty counts as not set
        {"fr:de", nullptr, "en_US.UTF-8", true},  // no French: the next preference
        {"en:de", nullptr, "de_DE.UTF-8", false},
        {"fr", nullptr, "de_DE.UTF-8", true},  // none of ours listed: the locale decides
        {"", nullptr, "de_DE.UTF-8", true},
        {"de_CH:en", "en_US.UTF-8", nullptr, true},
    };
    for (const auto& c : cases) {
        const auto set = [](const char* pszName, const char* pszValue) {
            if (pszValue == nullptr) {
                unsetenv(pszName);
            } else {
                setenv(pszName, pszValue, 1);
            }
        };
        set("LANGUAGE", c.pszLanguage);
        set("LC_ALL", c.pszLcAll);
        set("LC_MESSAGES", nullptr);
        set("LANG", c.pszLang);
        EXPECT_EQ(UserInterfaceIsGerman(), c.bGerman)
            << (c.pszLanguage ? c.pszLanguage : "-") << " / " << (c.pszLcAll ? c.pszLcAll : "-")
            << " / " << (c.pszLang ? c.pszLang : "-");
    }
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LANG");
}

}  // namespace
