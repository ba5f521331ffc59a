#include "platform/os/StopRequest.h"

#include <csignal>
#include <initializer_list>

namespace platform {
namespace {

volatile std::sig_atomic_t g_bStop = 0;

void NoteStop(int) {
    g_bStop = 1;
}

}  // namespace

void CatchStopRequests() {
    // No SA_RESTART: a wait the signal cuts short returns, and the program looks again.
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    for (const int nSignal : {SIGINT, SIGTERM}) {
        // A signal ignored from the start stays ignored: a shell starts a program in the
        // background so that the terminal's Ctrl+C is not for it.
        struct sigaction before {};
        sigaction(nSignal, nullptr, &before);
        if (before.sa_handler != SIG_IGN) {
            sigaction(nSignal, &action, nullptr);
        }
    }
}

bool StopRequested() {
    return g_bStop != 0;
}

}  // namespace platform
