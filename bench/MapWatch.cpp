// Prints two wall-clock times (seconds since the epoch, as bash's EPOCHREALTIME) of the
// first window mapped on the display after it starts: when it was mapped, and when it
// was drawn (a pixel near its lower right corner is no longer the black of an undrawn
// window; the windows here are double-buffered, so they appear whole). It stands between
// a program's start and its window for the start-up benchmark.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main() {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fputs("map-watch: no display\n", stderr);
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
    XWindowAttributes attributes{};
    XGetWindowAttributes(pDisplay, window, &attributes);
    for (;;) {
        XImage* pImage = XGetImage(pDisplay, window, attributes.width - 3, attributes.height - 3, 1,
                                   1, AllPlanes, ZPixmap);
        const unsigned long pixel = pImage != nullptr ? XGetPixel(pImage, 0, 0) : 0;
        if (pImage != nullptr) {
            XDestroyImage(pImage);
        }
        if (pixel != 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::printf("%.6f %.6f\n", dMapped, Now());
    return 0;
}
