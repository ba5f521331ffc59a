// A watch learns that the reader of its standard output has gone before it has a line to
// write: on a Windows pipe (CreatePipe's, as a command prompt's `|` makes it), from a
// null write that fails once the reader has closed its end.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/os/Console.h"

namespace {

TEST(OutputReaderGone, OnAPipeOnlyOnceItsReaderHasClosedIt) {
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&hRead, &hWrite, nullptr, 0));
    const HANDLE hOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, hWrite);
    const bool bWhileRead = platform::OutputReaderGone();
    CloseHandle(hRead);
    const bool bAfterClose = platform::OutputReaderGone();
    SetStdHandle(STD_OUTPUT_HANDLE, hOutput);
    CloseHandle(hWrite);
    EXPECT_FALSE(bWhileRead);
    EXPECT_TRUE(bAfterClose);
}

TEST(OutputReaderGone, NeverOnAFile) {
    wchar_t szFolder[MAX_PATH] = {};
    wchar_t szPath[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, szFolder), 0u);
    ASSERT_NE(GetTempFileNameW(szFolder, L"mrv", 0, szPath), 0u);
    const HANDLE hFile = CreateFileW(szPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    const HANDLE hOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, hFile);
    const bool bGone = platform::OutputReaderGone();
    SetStdHandle(STD_OUTPUT_HANDLE, hOutput);
    CloseHandle(hFile);
    EXPECT_FALSE(bGone);
}

}  // namespace
