// morva-sim: simulated morva devices for trying and testing the finder and devices.
#include <arpa/inet.h>
#include <getopt.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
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
    "  --generate N      add N plain devices with serial numbers SIM001 to SIMnnn\n"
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
    bool bQuoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            bQuoted = !bQuoted;
        } else if (line[i] == '#' && !bQuoted &&
                   (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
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

bool ReadConfig(const char* pszPath, std::vector<SimDevice>& devices) {
    struct stat status {};
    if (stat(pszPath, &status) != 0) {
        return CannotRead(pszPath, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return CannotRead(pszPath,
                          S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    std::ifstream file(pszPath);
    if (!file) {
        return CannotRead(pszPath, std::strerror(errno));
    }
    std::string line;
    for (int nLine = 1; std::getline(file, line); ++nLine) {
        const std::string_view device = WithoutComment(line);
        if (device.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        if (!AddDevice(std::string(device), std::string(pszPath) + ":" + std::to_string(nLine),
                       devices)) {
            return false;
        }
    }
    return file.bad() ? CannotRead(pszPath, std::strerror(errno)) : true;
}

bool ParseCount(const char* pszText, long nMax, long& nValue) {
    char* pEnd = nullptr;
    nValue = std::strtol(pszText, &pEnd, 10);
    return *pszText != '\0' && *pEnd == '\0' && nValue >= 0 && nValue <= nMax;
}

}  // namespace

int main(int argc, char** argv) {
    static const option kLongOptions[] = {{"device", required_argument, nullptr, 'd'},
                                          {"config", required_argument, nullptr, 'c'},
                                          {"generate", required_argument, nullptr, 'g'},
                                          {"bind", required_argument, nullptr, 'b'},
                                          {"port", required_argument, nullptr, 'p'},
                                          {"exit-after", required_argument, nullptr, 'x'},
                                          {"seed", required_argument, nullptr, 's'},
                                          {"quiet", no_argument, nullptr, 'q'},
                                          {"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, 'V'},
                                          {nullptr, 0, nullptr, 0}};
    std::vector<SimDevice> devices;
    SimulatorOptions options;
    int nOption;
    long nValue = 0;
    while ((nOption = getopt_long(argc, argv, "", kLongOptions, nullptr)) != -1) {
        switch (nOption) {
            case 'd':
                if (!AddDevice(optarg, "--device", devices))
                    return 2;
                break;
            case 'c':
                if (!ReadConfig(optarg, devices))
                    return 2;
                break;
            case 'g':
                if (!ParseCount(optarg, 1000, nValue)) {
                    std::fputs("morva-sim: --generate wants a count from 0 to 1000\n", stderr);
                    return 2;
                }
                for (long i = 1; i <= nValue; ++i) {
                    char szSpec[96];
                    std::snprintf(szSpec, sizeof szSpec,
                                  "serial=SIM%03ld host=sim%03ld firmware=1.0", i, i);
                    AddDevice(szSpec, "--generate", devices);
                }
                break;
            case 'b':
                if (inet_pton(AF_INET, optarg, &options.bindAddress) != 1) {
                    std::fprintf(stderr, "morva-sim: not an IPv4 address: %s\n", optarg);
                    return 2;
                }
                break;
            case 'p':
                if (!ParseCount(optarg, 65535, nValue)) {
                    std::fputs("morva-sim: --port wants a port number\n", stderr);
                    return 2;
                }
                options.nPort = static_cast<unsigned short>(nValue);
                break;
            case 'x':
                if (!ParseCount(optarg, 86400, nValue)) {
                    std::fputs("morva-sim: --exit-after wants seconds from 0 to 86400\n", stderr);
                    return 2;
                }
                options.nExitAfterMs = static_cast<int>(nValue * 1000);
                break;
            case 's':
                if (!ParseCount(optarg, 0x7FFFFFFF, nValue)) {
                    std::fputs("morva-sim: --seed wants a number\n", stderr);
                    return 2;
                }
                options.nSeed = static_cast<unsigned>(nValue);
                break;
            case 'q':
                options.bQuiet = true;
                break;
            case 'h':
                std::fputs(kUsage, stdout);
                std::fputs(kSimDeviceHelp, stdout);
                return 0;
            case 'V':
                std::puts("morva-sim " MORVA_VERSION);
                return 0;
            default:
                std::fputs(kUsage, stderr);
                return 2;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "morva-sim: unexpected argument '%s'\n", argv[optind]);
        return 2;
    }
    if (devices.empty()) {
        std::fputs("morva-sim: no device given (--device, --config or --generate)\n", stderr);
        return 2;
    }
    for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].nAddress != 0 && !HostHasAddress(devices[i].nAddress)) {
            in_addr address{};
            address.s_addr = devices[i].nAddress;
            char szAddress[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &address, szAddress, sizeof szAddress);
            std::fprintf(stderr,
                         "morva-sim: device %zu: address=%s is none of this host's addresses; "
                         "give the host that address first (ip addr add %s/24 dev ...)\n",
                         i + 1, szAddress, szAddress);
            return 2;
        }
    }
    Simulator simulator(std::move(devices), options);
    if (!simulator.Open())
        return 1;
    simulator.Run();
    return 0;
}
