// The one record that the finder's parts share: the language tag read at start-up and
// the window that all report text goes to. It belongs to no part: the application fills
// the tag, the main dialog registers itself, the report and the search read both.
#pragma once

class CReportWindow;

struct AppGlobals {
    // "de-DE" or "en-US" from the resources; at most 169 characters and a zero.
    char szLanguageTag[170];
    // The registered report window; set by the main dialog and never cleared. Report
    // writes made while it is empty are dropped.
    CReportWindow* pReportWindow;
};

extern AppGlobals g_AppGlobals;
