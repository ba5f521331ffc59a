// The floor of the start-up benchmark: the least an FLTK program does to put a window
// of the finder's size on the screen, with one line of text in it. It runs until it is
// closed.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

int main() {
    Fl_Double_Window window(473, 530, "minimal FLTK window");
    Fl_Box box(10, 10, 453, 20, "This is a minimal FLTK window");
    window.end();
    window.show();
    return Fl::run();
}
