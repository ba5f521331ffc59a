// How the Windows programs end when an exception escapes or a noexcept promise is broken.
// GCC's own handler (__gnu_cxx::__verbose_terminate_handler, linked statically) first
// names the exception's type in C++, and its demangler is some 46 KB of each program
// file. The programs' own logic throws nothing, and the finder's standard error goes
// nowhere, so this one says that the program ends, without the name, and aborts as
// GCC's does. The build names it undefined from the start (os/CMakeLists.txt), so the
// linker takes it from this room before libstdc++'s.
#include <cstdio>
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::fputs("terminate called: the program ends\n", stderr);
    std::abort();
}

}  // namespace __gnu_cxx
