// Whether the user reads the desktop in German, which picks the German resources.
// On Windows: the user's interface language (GetUserDefaultUILanguage). On Linux: the
// locale variables, the first entry of the list in LANGUAGE that names German or
// English, else the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty;
// German when that names the language "de" ("de", "de_AT.UTF-8", "de@euro").
// English otherwise, on both.
#pragma once

bool UserInterfaceIsGerman();
