// The one record that the finder's parts share: the language tag read at start-up and
// the window that all report text goes to. It belongs to no part: the application fills
// the tag, the main dialog registers itself, the report and the search read both.
#pragma once

class CReportModel;

struct AppGlobals {
    // "de-DE" or "en-US" from the resources; at most 169 characters and a zero.
    char szLanguageTag[170];
    // The registered report window, as its readers need it: the report it holds (the
    // search's writes, its check of the text's end, the open-device dialog's title and
    // separator). Set by the main dialog (morva-find registers a report of its own, shown
    // in no window) and never cleared. Report writes made while it is empty are dropped.
    CReportModel* pReportWindow;
};

extern AppGlobals g_AppGlobals;
