// While a program of the finder runs it holds a named mutex, by which the installer and
// the uninstaller know that its files are in use: Windows cannot replace or delete a
// running program (an upgrade would stop at Abort/Retry/Ignore, an uninstall would remove
// the entry and leave the files). Linux replaces the files of a running program safely:
// there the marker does nothing.
#pragma once

namespace platform {

// The mutex's name, which cmake/InstallerMacros.nsh names too.
inline constexpr char kRunningMutexName[] = "Global\\morva-finder-running";

class RunningMarker {
public:
    RunningMarker();
    ~RunningMarker();
    RunningMarker(const RunningMarker&) = delete;
    RunningMarker& operator=(const RunningMarker&) = delete;

private:
    [[maybe_unused]] void* m_hMutex = nullptr;  // Windows only
};

}  // namespace platform
