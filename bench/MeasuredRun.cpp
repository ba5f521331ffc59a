// Runs a command and prints, on standard error, what it cost: wall time, user and system
// CPU time in seconds (to the microsecond, where /usr/bin/time rounds to 10 ms) and the
// peak resident memory in kB. The command's own output and status pass through.
// Usage: measured_run COMMAND [ARGUMENT...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("Usage: measured_run COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int nStatus = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &nStatus, 0, &usage) != child) {
        std::perror("measured_run");
        return 2;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "measured: %.6f %.6f %.6f %ld\n", wall.count(), Seconds(usage.ru_utime),
                 Seconds(usage.ru_stime), usage.ru_maxrss);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
}
