// The user's interface language, as the locale variables give it: the first of LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG that is set and not empty. German when it begins with
// "de", English otherwise.
#pragma once

bool UserInterfaceIsGerman();
