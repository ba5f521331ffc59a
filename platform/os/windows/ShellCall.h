// The shell call behind OpenInBrowser, which a test replaces to record what it was given.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace platform {

using ShellExecuteExCall = BOOL(WINAPI*)(SHELLEXECUTEINFOW* pInfo);
ShellExecuteExCall& ShellExecuteExInUse();

}  // namespace platform
