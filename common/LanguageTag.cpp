/*
 * Tests three characters, case included, so null and "de" give false.
 */
#include "common/LanguageTag.h"

#include <cstring>

bool IsGermanLanguageTag(const char* pszLanguageTag) {
    return pszLanguageTag != nullptr && std::strncmp(pszLanguageTag, "de-", 3) == 0;
}
