// Prints wall-clock times (seconds since the epoch, as bash's EPOCHREALTIME) of the first
// window mapped on the display after it starts:
//  - one line "damage T" for each time the window was drawn to during its first
//    half second (the X server's DAMAGE reports: every drawing that reached it);
//  - last, "MAPPED DRAWN": when it was mapped, and when a pixel near its lower right
//    corner was no longer the black of an undrawn window.
// An FLTK window is double-buffered and appears whole at its first drawing; a Wine dialog
// appears piece by piece, a control at a time, so its first pixel comes well before its
// last control. The damage times let the start-up benchmark tell when the window stood
// drawn whole. It stands between a program's start and its window for that benchmark.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// How long after the map the window's drawing is followed: beyond the first request of
// a search under Wine (about 50 ms), short enough for a benchmark that runs many times.
constexpr double kFollowSeconds = 0.5;

double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes the damage reports that have arrived, noting when each was read.
void TakeDamage(Display* pDisplay, int nDamageEvent, std::vector<double>& times) {
    while (XPending(pDisplay) > 0) {
        XEvent event;
        XNextEvent(pDisplay, &event);
        if (event.type == nDamageEvent + XDamageNotify) {
            times.push_back(Now());
        }
    }
}

bool CornerDrawn(Display* pDisplay, Window window, const XWindowAttributes& attributes) {
    XImage* pImage = XGetImage(pDisplay, window, attributes.width - 3, attributes.height - 3, 1, 1,
                               AllPlanes, ZPixmap);
    const unsigned long pixel = pImage != nullptr ? XGetPixel(pImage, 0, 0) : 0;
    if (pImage != nullptr) {
        XDestroyImage(pImage);
    }
    return pixel != 0;
}

}  // namespace

int main() {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fputs("map-watch: no display\n", stderr);
        return 1;
    }
    int nDamageEvent = 0;
    int nDamageError = 0;
    if (!XDamageQueryExtension(pDisplay, &nDamageEvent, &nDamageError)) {
        std::fputs("map-watch: the X server has no DAMAGE extension\n", stderr);
        return 1;
    }
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
    XSync(pDisplay, False);
    std::puts("watching");
    std::fflush(stdout);
    XEvent event;
    do {
        XNextEvent(pDisplay, &event);
    } while (event.type != MapNotify);
    const double dMapped = Now();
    const Window window = event.xmap.window;
    // Raw rectangles: a report for every drawing, not only the first since the last reset.
    XDamageCreate(pDisplay, window, XDamageReportRawRectangles);
    XWindowAttributes attributes{};
    XGetWindowAttributes(pDisplay, window, &attributes);

    std::vector<double> damage;
    while (!CornerDrawn(pDisplay, window, attributes)) {
        TakeDamage(pDisplay, nDamageEvent, damage);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double dDrawn = Now();
    for (double dLeft = dMapped + kFollowSeconds - Now(); dLeft > 0;
         dLeft = dMapped + kFollowSeconds - Now()) {
        TakeDamage(pDisplay, nDamageEvent, damage);
        pollfd connection{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(dLeft * 1000) + 1);
    }
    TakeDamage(pDisplay, nDamageEvent, damage);
    for (double dTime : damage) {
        std::printf("damage %.6f\n", dTime);
    }
    std::printf("%.6f %.6f\n", dMapped, dDrawn);
    return 0;
}
