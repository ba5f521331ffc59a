// The user's interface language, as the locale variables give it: the first entry of the
// list in LANGUAGE that names German or English, else the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty. German when that names the language "de"
// ("de", "de_AT.UTF-8", "de@euro"), English otherwise.
#pragma once

bool UserInterfaceIsGerman();
