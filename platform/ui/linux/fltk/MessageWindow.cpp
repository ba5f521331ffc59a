// The small window that says why the program does not start, for a user who started it
// from the desktop and never sees its standard error.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "platform/os/Console.h"
#include "platform/ui/UserInterface.h"

namespace platform {
namespace {

// FLTK draws "@..." in a label as a symbol: the text is the user's command line.
std::string Literal(std::string_view text) {
    std::string label;
    for (const char c : text) {
        label += c;
        if (c == '@') {
            label += '@';
        }
    }
    return label;
}

void ShowMessageWindow(const char* pszCaption, const std::string& text) {
    const int nSize = FL_NORMAL_SIZE;
    const int nMargin = nSize;
    const int nButtonWidth = 6 * nSize;
    const int nButtonHeight = 2 * nSize;
    const std::string label = Literal(text);
    // As wide as the text needs, up to about 60 characters; as high as its lines then are.
    fl_font(FL_HELVETICA, nSize);
    int nTextWidth = 30 * nSize;
    int nTextHeight = 0;
    fl_measure(label.c_str(), nTextWidth, nTextHeight, 0);
    nTextWidth = std::max(nTextWidth, nButtonWidth);
    // A label inside its box is drawn 3 pixels in from each side.
    nTextWidth += 6;
    const int nWidth = nTextWidth + 2 * nMargin;
    const int nHeight = nMargin + nTextHeight + nMargin + nButtonHeight + nMargin;

    Fl_Window window(nWidth, nHeight, pszCaption);
    Fl_Box message(nMargin, nMargin, nTextWidth, nTextHeight);
    message.copy_label(label.c_str());
    message.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
    Fl_Return_Button ok(nWidth - nMargin - nButtonWidth, nHeight - nMargin - nButtonHeight,
                        nButtonWidth, nButtonHeight, "OK");
    ok.callback([](Fl_Widget* pButton, void*) { pButton->window()->hide(); });
    window.end();
    window.set_modal();
    window.show();
    while (window.shown()) {
        Fl::wait();
    }
}

}  // namespace

void TellWhyNotStarted(const char* pszHeading, const char* pszText) {
    PrintForUser(pszText, true);
    if (IsTerminal(stderr) || !StartUserInterface()) {
        return;
    }
    std::string text = pszText;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    ShowMessageWindow(program_invocation_short_name, std::string(pszHeading) + "\n\n" + text);
}

}  // namespace platform
