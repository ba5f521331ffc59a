/*
 * Chooses between two texts by the language tag, which is read afresh on every call.
 */
#include "common/ProgramText.h"

#include "common/AppGlobals.h"
#include "common/LanguageTag.h"

bool ProgramInGerman() {
    return IsGermanLanguageTag(g_AppGlobals.szLanguageTag);
}

const char* ProgramText(const char* pszEnglish, const char* pszGerman) {
    return ProgramInGerman() ? pszGerman : pszEnglish;
}
