// The one language of every resource the program loads: chosen once at start-up, from the
// user's (platform/os/UserLanguage.h) until then.
#pragma once

namespace platform {

// Picks the language of every resource the program loads from here on, one decision for
// all: the dialog templates, and on Windows also the strings and bitmaps of the program
// file, which the system's resource loader would otherwise pick by fallbacks of its own
// (a French Windows could get the German logo with English dialogs).
void UseResourceLanguage(bool bGerman);
// The language picked, or the user's until one is.
bool ResourcesAreGerman();

}  // namespace platform
