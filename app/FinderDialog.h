// CmorvalogfinderDlg: the main finder dialog. It shows the logo, the buttons and the
// report, searches as soon as it is shown and on Search again, and opens the
// open-device dialog after every search that found devices.
#pragma once

#include "discovery/SearchSink.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "report/ReportWindow.h"

// A search holds the window's thread: at each of its waits the window keeps answering the
// system (platform/ui/KeepResponsive.h).
class CResponsiveSearch : public SearchSink {
public:
    void Waiting() override;
};

// Declared, not included, as in FinderApp.h.
struct SearchOptions;

class CmorvalogfinderDlg : public CReportWindow {
public:
    CmorvalogfinderDlg();

    BOOL OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;

    void OnSearch();
    void OnQuit();
    void OnOpenDevice();
    void OnSearchAgain();
    void OnPaint();
    // The cursor shown while the minimised window is dragged: the icon itself (Windows
    // takes an icon handle where it asks for a cursor).
    HICON OnQueryDragIcon();
    // Moved to a screen of another scale (Windows alone): the small icon for it.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

    HICON m_hIcon;
    HICON m_hSmallIcon;  // the title bar's
    // How every search of the window asks; null for the plain search.
    const SearchOptions* m_pSearchOptions = nullptr;
    CResponsiveSearch m_searchSink;
};
