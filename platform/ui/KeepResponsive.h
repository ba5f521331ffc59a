// Keeps the window's thread answering the system while a search holds it. The search runs
// on the window's thread and takes no input until it ends; but Windows marks a window
// whose thread has not looked at its message queue for 5 s as "Not Responding", ghosts
// it and offers to end the program, and another program's SendMessage to it hangs.
#pragma once

namespace platform {

// Answers the messages other threads and programs sent, and paints what needs painting;
// clicks and keys stay queued for after the search. Cheap enough for every wait of the
// search: on Windows it looks at the queue at most every 50 ms; on Linux it draws again
// what another window or the screen's edge uncovered, taking only the X server's
// exposure events, without a round trip.
void KeepResponsive();

}  // namespace platform
