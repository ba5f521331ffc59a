// COM on the user-interface thread, for as long as the object lives. ShellExecuteA may
// hand a URL to shell extensions and browser registrations that are COM objects, so
// Windows asks for COM to be started on the thread first (single-threaded apartment,
// without OLE1 DDE). The Linux shell (xdg-open) needs none: there it does nothing.
#pragma once

namespace platform {

class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    [[maybe_unused]] bool m_bStarted = false;  // this object started it (not on Linux)
};

}  // namespace platform
