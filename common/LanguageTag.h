// The rule that picks German or English texts from a language tag ("de-DE", "en-US").
#pragma once

// German texts are chosen exactly when the tag's first three characters are "de-".
bool IsGermanLanguageTag(const char* pszLanguageTag);
