// The floor for the scale benchmark: the least a program must do to count the devices
// that answer a broadcast. It sends "*IDN?" once to each address given, with the
// finder's receive queue, reads the replies in batches until 3.9 s pass without one,
// and prints how many distinct senders (address and port) it heard. No parsing, no
// records, no report.
// Usage: counting_receiver ADDRESS...
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <unordered_set>

int main(int argc, char** argv) {
    const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    const int nOn = 1;
    const int nQueueBytes = 4 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &nOn, sizeof nOn);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &nQueueBytes, sizeof nQueueBytes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("counting_receiver");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(9959);
        if (inet_pton(AF_INET, argv[i], &to.sin_addr) != 1 ||
            sendto(fd, "*IDN?", 5, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) != 5) {
            std::fprintf(stderr, "counting_receiver: cannot ask %s\n", argv[i]);
            return 1;
        }
    }
    constexpr unsigned kBatch = 64;
    static char buffers[kBatch][2048];
    sockaddr_in senders[kBatch];
    iovec data[kBatch];
    mmsghdr messages[kBatch];
    std::unordered_set<uint64_t> heard;
    pollfd waiting{fd, POLLIN, 0};
    while (poll(&waiting, 1, 3900) > 0) {
        for (unsigned i = 0; i < kBatch; ++i) {
            data[i] = {buffers[i], sizeof buffers[i]};
            messages[i] = {};
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof senders[i];
            messages[i].msg_hdr.msg_iov = &data[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int nRead = recvmmsg(fd, messages, kBatch, MSG_DONTWAIT, nullptr);
        for (int i = 0; i < nRead; ++i) {
            heard.insert(uint64_t{senders[i].sin_addr.s_addr} << 16 | senders[i].sin_port);
        }
    }
    std::printf("%zu\n", heard.size());
    return 0;
}
