// The programs' own texts beside their reports (a command line's help and refusals, the
// hints on standard error, a watch's and a baseline's lines) in the language the report
// is written in: German where the program's language tag (g_AppGlobals.szLanguageTag,
// which each program sets from the user's language first thing) is German. They are
// UTF-8, as the command line's arguments they quote are on Linux and as morva-find
// switches a Windows console to.
#pragma once

bool ProgramInGerman();
// pszGerman where the program speaks German, else pszEnglish.
const char* ProgramText(const char* pszEnglish, const char* pszGerman);
