// morva-sim: simulated morva devices for trying and testing the finder and devices.
#include <arpa/inet.h>
#include <getopt.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "SimDevice.h"
#include "Simulator.h"

namespace {

constexpr char kUsage[] =
    "Usage: morva-sim [OPTIONS] [--device DEVICE]...\n"
    "Answers the morva identification request \"*IDN?\" on UDP port 9959 like one or more\n"
    "devices, and logs each request and answer on standard error.\n"
    "\n"
    "  --device DEVICE   simulate a device (see the keys below); may be repeated\n"
    "  --config FILE     read devices from FILE, one per line; '#' at the start of a line\n"
    "                    or after a blank starts a comment\n"
    "  --generate N      add N plain devices (up to 65536) with serial numbers SIM001 to\n"
    "                    SIMnnn, after the others\n"
    "  --generate-from ADDRESS\n"
    "                    give the generated devices addresses of their own, one after\n"
    "                    the other from ADDRESS (each must be one of the host's)\n"
    "  --generate-spread MS\n"
    "                    spread the generated devices' answers evenly over MS (default\n"
    "                    0: all at once)\n"
    "  --bind ADDRESS    listen on this IPv4 address only (default: all)\n"
    "  --port N          listen on port N (default 9959; 0: any free port, logged)\n"
    "  --exit-after SEC  stop after SEC seconds (default, and 0: run until stopped)\n"
    "  --seed N          seed for the random losses (default 1)\n"
    "  --quiet           log nothing\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 stopped after --exit-after, 1 cannot listen, 2 wrong command line or\n"
    "device. It runs until stopped otherwise.\n"
    "\n";

bool AddDevice(const std::string& spec, const std::string& where, std::vector<SimDevice>& devices) {
    std::string error;
    std::optional<SimDevice> device = ParseSimDevice(spec, error);
    if (!device) {
        std::fprintf(stderr, "morva-sim: %s: %s\n", Escape(where).c_str(), Escape(error).c_str());
        return false;
    }
    devices.push_back(std::move(*device));
    return true;
}

// A device line without its comment: "#" at the start or after a blank, outside double
// quotes, begins one ("serial=A#1" keeps its "#").
std::string_view WithoutComment(std::string_view line) {
    // The result is a view into the caller's line, valid only until that line changes. A quote
    // that is never closed keeps the rest of the line, "#" included.
    bool bQuoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // A backslash takes the next character with it, inside quotes or out, so \" does not
        // switch quoting. As the last character it moves i past the end, which just ends the loop.
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            bQuoted = !bQuoted;
        } else if (line[i] == '#' && !bQuoted &&
                   (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            // "serial=A #x" is cut at index 9 and gives "serial=A " with its blank.
            return line.substr(0, i);
        }
    }
    return line;
}

// Says why a device file cannot be read; always false.
bool CannotRead(const char* pszPath, const char* pszReason) {
    std::fprintf(stderr, "morva-sim: cannot read %s: %s\n", Escape(pszPath).c_str(), pszReason);
    return false;
}

// Adds the devices of a file in line order and stops at the first bad line. Devices from earlier
// lines then stay in the list, which does no harm as main exits on false.
bool ReadConfig(const char* pszPath, std::vector<SimDevice>& devices) {
    struct stat status {};
    if (stat(pszPath, &status) != 0) {
        return CannotRead(pszPath, std::strerror(errno));
    }
    // Checked before opening, because opening a FIFO would wait for a writer, and a directory may
    // open but then fail to read.
    if (!S_ISREG(status.st_mode)) {
        return CannotRead(pszPath,
                          S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    std::ifstream file(pszPath);
    if (!file) {
        return CannotRead(pszPath, std::strerror(errno));
    }
    std::string line;
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the file.
    for (int nLine = 1; std::getline(file, line); ++nLine) {
        const std::string_view device = WithoutComment(line);
        // "\r" counts as blank here, so empty lines of a file with CRLF endings are skipped.
        if (device.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        if (!AddDevice(std::string(device), std::string(pszPath) + ":" + std::to_string(nLine),
                       devices)) {
            return false;
        }
    }
    // getline ends the loop both at the end of the file and on a read error; only bad() tells the
    // error apart. A file without devices is a success here.
    return file.bad() ? CannotRead(pszPath, std::strerror(errno)) : true;
}

// Accepts a decimal number from 0 to nMax that takes up the whole text: "12x" fails because strtol
// stops at "x". Empty text needs its own test, since strtol would give 0 with pEnd already at the
// terminator. nValue is written even on failure, so it counts only after true.
bool ParseCount(const char* pszText, long nMax, long& nValue) {
    char* pEnd = nullptr;
    nValue = std::strtol(pszText, &pEnd, 10);
    return *pszText != '\0' && *pEnd == '\0' && nValue >= 0 && nValue <= nMax;
}

// The plain devices of --generate, after the others: numbered from 1, with addresses
// counted up from the first when it is given, and first answers spread over the time.
struct Generated {
    long nCount = 0;
    uint32_t nFirstAddress = 0;  // host byte order; 0: no addresses of their own
    long nSpreadMs = 0;
};

void AddGenerated(const Generated& generated, std::vector<SimDevice>& devices) {
    for (long i = 1; i <= generated.nCount; ++i) {
        char szSpec[96];
        std::snprintf(szSpec, sizeof szSpec, "serial=SIM%03ld host=sim%03ld firmware=1.0 delay=%ld",
                      i, i, generated.nSpreadMs * (i - 1) / generated.nCount);
        std::string spec = szSpec;
        if (generated.nFirstAddress != 0) {
            in_addr address{};
            address.s_addr = htonl(generated.nFirstAddress + static_cast<uint32_t>(i - 1));
            char szAddress[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &address, szAddress, sizeof szAddress);
            spec += std::string(" address=") + szAddress;
        }
        AddDevice(spec, "--generate", devices);
    }
}

// --help and --version: 0 when the text reached standard output, else 2 with a line
// saying why (a full disk).
int Answered(const char* pszText, const char* pszWhat) {
    if (std::fputs(pszText, stdout) >= 0 && std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return 0;
    }
    std::fprintf(stderr, "morva-sim: cannot write %s to standard output: %s\n", pszWhat,
                 std::strerror(errno));
    return 2;
}

// What the command line gives.
struct Parsed {
    std::vector<SimDevice> devices;
    SimulatorOptions options;
    Generated generated;
};

// One option and its value: -1 to go on, else the exit status.
int TakeOption(int nOption, const char* pszValue, Parsed& parsed) {
    long nValue = 0;
    switch (nOption) {
        case 'd':
            return AddDevice(pszValue, "--device", parsed.devices) ? -1 : 2;
        case 'c':
            return ReadConfig(pszValue, parsed.devices) ? -1 : 2;
        case 'g':
            if (!ParseCount(pszValue, 65536, parsed.generated.nCount)) {
                std::fputs("morva-sim: --generate wants a count from 0 to 65536\n", stderr);
                return 2;
            }
            return -1;
        case 'f': {
            in_addr first{};
            if (inet_pton(AF_INET, pszValue, &first) != 1 || first.s_addr == 0) {
                std::fprintf(stderr, "morva-sim: not an IPv4 address: %s\n",
                             Escape(pszValue).c_str());
                return 2;
            }
            parsed.generated.nFirstAddress = ntohl(first.s_addr);
            return -1;
        }
        case 'r':
            if (!ParseCount(pszValue, 600000, parsed.generated.nSpreadMs)) {
                std::fputs("morva-sim: --generate-spread wants milliseconds from 0 to 600000\n",
                           stderr);
                return 2;
            }
            return -1;
        case 'b':
            if (inet_pton(AF_INET, pszValue, &parsed.options.bindAddress) != 1) {
                std::fprintf(stderr, "morva-sim: not an IPv4 address: %s\n", pszValue);
                return 2;
            }
            return -1;
        case 'p':
            if (!ParseCount(pszValue, 65535, nValue)) {
                std::fputs("morva-sim: --port wants a port number\n", stderr);
                return 2;
            }
            parsed.options.nPort = static_cast<unsigned short>(nValue);
            return -1;
        case 'x':
            if (!ParseCount(pszValue, 86400, nValue)) {
                std::fputs("morva-sim: --exit-after wants seconds from 0 to 86400\n", stderr);
                return 2;
            }
            parsed.options.nExitAfterMs = static_cast<int>(nValue * 1000);
            return -1;
        case 's':
            if (!ParseCount(pszValue, 0x7FFFFFFF, nValue)) {
                std::fputs("morva-sim: --seed wants a number\n", stderr);
                return 2;
            }
            parsed.options.nSeed = static_cast<unsigned>(nValue);
            return -1;
        case 'q':
            parsed.options.bQuiet = true;
            return -1;
        case 'h':
            return Answered((std::string(kUsage) + kSimDeviceHelp).c_str(), "the help");
        case 'V':
            return Answered("morva-sim version " MORVA_VERSION "\n", "the version");
        default:
            std::fputs(kUsage, stderr);
            return 2;
    }
}

// Whether a socket can take the address: also one that a route of the type local makes
// the host's (a whole range at once), which no interface lists.
bool Bindable(uint32_t nAddress) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = nAddress;
    const bool bBound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return bBound;
}

// A device's own address must be one of the host's, or no socket can take it.
bool OnThisHost(const std::vector<SimDevice>& devices) {
    std::unordered_set<uint32_t> hostAddresses;
    const bool bKnown = ReadHostAddresses(hostAddresses);  // else the sockets will say
    for (size_t i = 0; i < devices.size() && bKnown; ++i) {
        if (devices[i].nAddress != 0 && hostAddresses.count(devices[i].nAddress) == 0 &&
            !Bindable(devices[i].nAddress)) {
            in_addr address{};
            address.s_addr = devices[i].nAddress;
            char szAddress[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &address, szAddress, sizeof szAddress);
            std::fprintf(stderr,
                         "morva-sim: device %zu: address=%s is none of this host's addresses; "
                         "give the host that address first (ip addr add %s/24 dev ...)\n",
                         i + 1, szAddress, szAddress);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    static const option kLongOptions[] = {{"device", required_argument, nullptr, 'd'},
                                          {"config", required_argument, nullptr, 'c'},
                                          {"generate", required_argument, nullptr, 'g'},
                                          {"generate-from", required_argument, nullptr, 'f'},
                                          {"generate-spread", required_argument, nullptr, 'r'},
                                          {"bind", required_argument, nullptr, 'b'},
                                          {"port", required_argument, nullptr, 'p'},
                                          {"exit-after", required_argument, nullptr, 'x'},
                                          {"seed", required_argument, nullptr, 's'},
                                          {"quiet", no_argument, nullptr, 'q'},
                                          {"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, 'V'},
                                          {nullptr, 0, nullptr, 0}};
    Parsed parsed;
    int nOption;
    while ((nOption = getopt_long(argc, argv, "", kLongOptions, nullptr)) != -1) {
        if (const int nExit = TakeOption(nOption, optarg, parsed); nExit >= 0) {
            return nExit;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "morva-sim: unexpected argument '%s'\n", argv[optind]);
        return 2;
    }
    const Generated& generated = parsed.generated;
    if (generated.nFirstAddress != 0 &&
        generated.nCount > static_cast<long>(0xFFFFFFFFu - generated.nFirstAddress)) {
        std::fputs("morva-sim: --generate-from: the addresses run past 255.255.255.255\n", stderr);
        return 2;
    }
    AddGenerated(generated, parsed.devices);
    if (parsed.devices.empty()) {
        std::fputs("morva-sim: no device given (--device, --config or --generate)\n", stderr);
        return 2;
    }
    if (!OnThisHost(parsed.devices)) {
        return 2;
    }
    Simulator simulator(std::move(parsed.devices), parsed.options);
    if (!simulator.Open())
        return 1;
    simulator.Run();
    return 0;
}
