// Resource and control ids of the finder's dialogs, images and strings.
#pragma once

#include "report/ReportWindow.h"  // IDD_MORVALOGFINDER_DIALOG, the main dialog's template

inline constexpr unsigned IDR_MAINFRAME_ICON = 128;  // icon group 128
inline constexpr unsigned IDD_OPEN_DEVICE = 129;
inline constexpr unsigned IDB_LOGO = 130;
inline constexpr unsigned IDS_LANGUAGE_TAG = 131;

inline constexpr int IDC_SEARCH = 1000;
inline constexpr int IDC_QUIT = 1001;
inline constexpr int IDC_OPEN_DEVICE = 1002;
inline constexpr int IDC_REPORT = 1003;
inline constexpr int IDC_OPEN_BY_NAME = 1004;
inline constexpr int IDC_OPEN_BY_IPV4_ADDRESS = 1005;
inline constexpr int IDC_DEVICE_LIST = 1007;
inline constexpr int IDC_SEARCH_AGAIN = 1008;

// Registers every resource of the finder with the platform's resource lookup.
void RegisterFinderResources();
