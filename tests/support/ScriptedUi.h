// A user-interface backend without a screen: dialogs get window rectangles as a screen
// would give them, and whenever a modal loop has nothing to do the next step of a script
// runs, standing in for what a user would do. A script that runs out cancels the
// innermost dialog, so a faulty test ends instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/linux/DialogWindow.h"
#include "platform/ui/linux/UiBackend.h"

namespace test {

class ScriptedUi : public platform::UiBackend {
public:
    ScriptedUi() { m_pPrevious = platform::SetUiBackend(this); }
    ~ScriptedUi() override { platform::SetUiBackend(m_pPrevious); }

    void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }

    // What a user can do, and no more: click a push button that is shown and enabled,
    // press Enter or Esc in the dialog on top.
    void Click(HWND hButton) const {
        if (!IsWindowVisible(hButton) || !IsWindowEnabled(hButton)) {
            ADD_FAILURE() << "a user cannot click a button that is hidden or disabled";
            return;
        }
        PostMessageA(GetParent(hButton), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(hButton->Id()), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hButton));
    }
    void PressEnter() const {
        platform::PressDialogKey(Top(), GetFocus(), platform::DialogKey::Enter);
    }
    void PressEscape() const {
        platform::PressDialogKey(Top(), GetFocus(), platform::DialogKey::Escape);
    }

    // The dialog on top, as the user sees it.
    HWND Top() const { return m_shown.empty() ? nullptr : m_shown.back(); }
    size_t ShownCount() const { return m_shown.size(); }
    platform::PointerShape m_pointer = platform::PointerShape::Arrow;
    int m_nWaitPointers = 0;

    void CreateView(HWND hDialog) override {
        const DialogTemplate* pTemplate =
            static_cast<const platform::DialogWindow*>(hDialog)->Template();
        // 96 dpi: 1.5 x 1.625 pixels a dialog unit; centred on a 1280 x 1024 screen.
        const int w = pTemplate->cx * 3 / 2;
        const int h = pTemplate->cy * 13 / 8;
        hDialog->SetRect({(1280 - w) / 2, (1024 - h) / 2, (1280 - w) / 2 + w, (1024 - h) / 2 + h});
    }
    void ShowView(HWND hDialog) override { m_shown.push_back(hDialog); }
    void DestroyView(HWND hDialog) override { std::erase(m_shown, hDialog); }
    void WaitForEvents() override {
        if (m_steps.empty()) {
            ADD_FAILURE() << "the script ran out with a dialog still open";
            PostMessageA(Top(), WM_COMMAND, IDCANCEL, 0);
            return;
        }
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
    void TakePendingEvents() override {}
    void RepaintUncovered() override {}
    void SetPointerShape(platform::PointerShape shape) override {
        m_pointer = shape;
        m_nWaitPointers += shape == platform::PointerShape::Wait ? 1 : 0;
    }

private:
    platform::UiBackend* m_pPrevious;
    std::deque<std::function<void()>> m_steps;
    std::vector<HWND> m_shown;
};

}  // namespace test
