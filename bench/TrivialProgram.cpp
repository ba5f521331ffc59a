// The floor of a C++ program's memory: it starts, writes a line and ends, linked as
// morva-find is (the C++ library linked in), so that a search's peak memory can be told
// apart from what any such program takes on this machine.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string line =
        std::string(argv[0]) + " ran with " + std::to_string(argc - 1) + " arguments";
    std::puts(line.c_str());
    return 0;
}
