// The main dialog, noting the paint contexts that its background is erased on for the
// icon while it is minimised.
#pragma once

#include <vector>

#include "FinderDialog.h"

namespace test {

class IconEraseRecorder : public CmorvalogfinderDlg {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ICONERASEBKGND) {
            m_iconErases.push_back(wParam);
        }
        return CmorvalogfinderDlg::WindowProc(message, wParam, lParam);
    }
    std::vector<WPARAM> m_iconErases;
};

}  // namespace test
