// The program's Windows-1252 text reaches Windows' controls as the characters it means,
// whatever the system's ANSI code page: on a Cyrillic Windows (code page 1251) the ANSI
// calls would turn "ä" into "д". unit-tests.sh runs this once more under ru_RU.UTF-8, and
// MORVA_TEST_CODE_PAGE then says which code page that must give.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/ui/WindowText.h"
#include "platform/ui/Wnd.h"

namespace {

TEST(WideText, Cp1252TextArrivesAsItsCharactersInAnEditAndAList) {
    if (const char* pszCodePage = std::getenv("MORVA_TEST_CODE_PAGE")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(pszCodePage)))
            << "the locale did not give the code page the run is for";
    }
    HWND hEdit = CreateWindowExW(0, L"Edit", L"", WS_POPUP | ES_MULTILINE, 0, 0, 200, 50, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND hList = CreateWindowExW(0, L"ListBox", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hEdit, nullptr);
    ASSERT_NE(hList, nullptr);
    const struct {
        char cByte;
        wchar_t wc;
    } cases[] = {
        {'\xE4', L'\x00E4'}, {'\xF6', L'\x00F6'}, {'\xFC', L'\x00FC'},
        {'\xDF', L'\x00DF'}, {'\xD6', L'\x00D6'}, {'\x80', L'\x20AC'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.cByte)));
        const char szText[] = {'G', 'e', 'r', c.cByte, 't', '\0'};
        const std::wstring expected = std::wstring(L"Ger") + c.wc + L"t";

        ASSERT_TRUE(platform::SetWindowText1252(hEdit, szText));
        wchar_t szShown[16] = {};
        GetWindowTextW(hEdit, szShown, 16);
        EXPECT_EQ(std::wstring(szShown), expected);

        const int nLine = platform::AddListBoxLine1252(hList, szText);
        ASSERT_GE(nLine, 0);
        wchar_t szLine[16] = {};
        SendMessageW(hList, LB_GETTEXT, static_cast<WPARAM>(nLine),
                     reinterpret_cast<LPARAM>(szLine));
        EXPECT_EQ(std::wstring(szLine), expected);
    }
    DestroyWindow(hList);
    DestroyWindow(hEdit);
}

// The report edit is subclassed by the object that handles its scrolling, as every CWnd
// attaches to its window: the text must pass the subclass unchanged too.
TEST(WideText, ASubclassedEditKeepsTheCharacters) {
    HWND hEdit = CreateWindowExW(0, L"Edit", L"", WS_POPUP | ES_MULTILINE, 0, 0, 200, 50, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hEdit, nullptr);
    CEdit edit;
    ASSERT_TRUE(edit.Attach(hEdit));
    ASSERT_TRUE(platform::SetWindowText1252(hEdit, "LOG-\xE4\xF6\xFC \x80"));
    wchar_t szShown[16] = {};
    GetWindowTextW(hEdit, szShown, 16);
    EXPECT_EQ(std::wstring(szShown), L"LOG-\x00E4\x00F6\x00FC \x20AC");
    edit.Detach();
    DestroyWindow(hEdit);
}

}  // namespace
