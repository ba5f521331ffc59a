#include "platform/ui/windows/DialogTemplateBuilder.h"

#include <cstring>
#include <utility>

namespace platform {
namespace {

// What every dialog of the program is: a popup with caption, system menu and modal
// frame, in the shell dialog font.
constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
// The predefined window classes, by atom.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;

class Writer {
public:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Short(short value) { Word(static_cast<WORD>(value)); }
    // Zero-terminated UTF-16 from Windows-1252.
    void Text(const char* pszText) {
        const int nLength = static_cast<int>(std::strlen(pszText));
        if (nLength > 0) {
            const int nWide = MultiByteToWideChar(1252, 0, pszText, nLength, nullptr, 0);
            std::vector<wchar_t> wide(static_cast<size_t>(nWide));
            MultiByteToWideChar(1252, 0, pszText, nLength, wide.data(), nWide);
            for (const wchar_t ch : wide) {
                Word(static_cast<WORD>(ch));
            }
        }
        Word(0);
    }
    void AlignToDword() {
        if (m_words.size() % 2 != 0) {
            Word(0);
        }
    }
    std::vector<WORD> Take() { return std::move(m_words); }

private:
    std::vector<WORD> m_words;
};

WORD ClassOf(WindowKind kind) {
    switch (kind) {
        case WindowKind::Button:
        case WindowKind::GroupBox:
            return kButtonClass;
        case WindowKind::Edit:
            return kEditClass;
        case WindowKind::ListBox:
            return kListBoxClass;
        default:
            return kStaticClass;
    }
}

}  // namespace

std::vector<WORD> BuildDialogTemplateEx(const DialogTemplate& dialogTemplate) {
    Writer out;
    out.Word(1);       // dlgVer
    out.Word(0xFFFF);  // signature: the extended form
    out.Dword(0);      // helpID
    out.Dword(dialogTemplate.dwExStyle);
    out.Dword(kDialogStyle | dialogTemplate.dwStyle);
    out.Word(static_cast<WORD>(dialogTemplate.controls.size()));
    // At 0, 0: a dialog that does not place itself is centred after its initialisation.
    out.Short(0);
    out.Short(0);
    out.Short(dialogTemplate.cx);
    out.Short(dialogTemplate.cy);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(dialogTemplate.pszCaption);
    out.Word(8);       // points
    out.Word(400);     // weight
    out.Word(0x0100);  // not italic; character set 1 (DEFAULT_CHARSET)
    out.Text("MS Shell Dlg");

    for (const DialogControl& control : dialogTemplate.controls) {
        out.AlignToDword();
        out.Dword(0);  // helpID
        out.Dword(0);  // extended style
        out.Dword(WS_CHILD | control.dwStyle);
        out.Short(control.x);
        out.Short(control.y);
        out.Short(control.cx);
        out.Short(control.cy);
        out.Dword(static_cast<DWORD>(control.nId));
        out.Word(0xFFFF);
        out.Word(ClassOf(control.kind));
        // A picture's bitmap is set when the dialog is made, in the resource language:
        // the dialog manager would load it by the system's language fallbacks.
        out.Text(control.kind == WindowKind::Picture ? "" : control.pszText);
        out.Word(0);  // no creation data
    }
    return out.Take();
}

}  // namespace platform
