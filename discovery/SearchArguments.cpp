/*
 * Turns the search options of a command line into a SearchOptions and words the refusals.
 * LongOptionsWithSearch builds the table getopt_long works from, and TakeSearchOption takes the
 * codes it returns, one value at a time. CompleteSearchOptions comes last, since it looks up host
 * names and the interface on the system. No state is kept here: what a call must know of earlier
 * ones, such as whether a target was given, it reads from the SearchOptions passed in.
 */
#include "discovery/SearchArguments.h"

#include <cstring>

namespace {

// "--wait '0,5': ..." for every refusal, so the user sees which argument it was.
std::string Refusal(const char* pszOption, const std::string& value, const std::string& reason) {
    return std::string("--") + pszOption + " '" + value + "': " + reason;
}

// A whole number from nMin to nMax, in decimal digits only.
bool ParseCount(const char* pszText, uint32_t nMin, uint32_t nMax, uint32_t& nValue) {
    // The limit is checked after each digit, so nParsed never exceeds ten times nMax plus nine and
    // cannot overflow however long the text is. Signs, spaces and an empty text are refused,
    // leading zeros are not. nValue is written only on success.
    uint64_t nParsed = 0;
    size_t nDigits = 0;
    for (; pszText[nDigits] >= '0' && pszText[nDigits] <= '9'; ++nDigits) {
        nParsed = nParsed * 10 + static_cast<uint64_t>(pszText[nDigits] - '0');
        if (nParsed > nMax) {
            return false;
        }
    }
    if (nDigits == 0 || pszText[nDigits] != '\0' || nParsed < nMin) {
        return false;
    }
    nValue = static_cast<uint32_t>(nParsed);
    return true;
}

// Seconds with up to three decimals and a decimal point whatever the locale, as
// milliseconds.
bool ParseMilliseconds(const char* pszText, uint32_t& nMs) {
    const char* pszPoint = std::strchr(pszText, '.');
    const std::string whole(pszText,
                            pszPoint != nullptr ? pszPoint : pszText + std::strlen(pszText));
    std::string fraction = pszPoint != nullptr ? pszPoint + 1 : "";
    // ".5" passes; "5.", "." and an empty text do not.
    if ((whole.empty() && fraction.empty()) || fraction.size() > 3 ||
        (pszPoint != nullptr && fraction.empty())) {
        return false;
    }
    // Padding on the right gives the digits their place value: "5" becomes "500" and "05" becomes
    // "050", so 0.5 is 500 ms and 0.05 is 50 ms. Without a point the fraction is "000".
    fraction.resize(3, '0');  // thousandths
    uint32_t nSeconds = 0;
    uint32_t nThousandths = 0;
    // A second point, as in "1.2.3", stays in the fraction and fails here. The limit of 1000
    // seconds keeps the sum below well within 32 bits.
    if ((!whole.empty() && !ParseCount(whole.c_str(), 0, 1000, nSeconds)) ||
        !ParseCount(fraction.c_str(), 0, 999, nThousandths)) {
        return false;
    }
    nMs = nSeconds * 1000 + nThousandths;
    return true;
}

constexpr char kTargetWithInterface[] =
    "--target and --interface cannot be used together: targets are asked by the system's "
    "routes, --interface says where broadcasts go";

// The help text and the refusals spell these limits out, so they must change together.
constexpr uint32_t kShortestWaitMs = 50;
constexpr uint32_t kLongestWaitMs = 60000;
constexpr uint32_t kMostRounds = 10;
constexpr uint32_t kFastestRate = 1000000;

}  // namespace

const char kSearchOptionsHelp[] =
    "      --target SPEC    ask these addresses instead of broadcasting: A.B.C.D,\n"
    "                       A.B.C.D/N (every host address of the network),\n"
    "                       A.B.C.D-E.F.G.H (a range) or a host name; repeatable,\n"
    "                       at most 65536 addresses in all\n"
    "      --interface NAME broadcast out of this interface only\n"
    "      --wait SECONDS   the quiet period after the last datagram that ends the\n"
    "                       search (0.05 to 60; default 3.9)\n"
    "      --repeat N       send the request N times, one second apart (1 to 10)\n"
    "      --rate N         target datagrams a second (1 to 1000000; default 2000)\n";

// own must come without a closing all-zero entry: getopt_long stops at the first one and would not
// see the search options after it. The null flag pointers make getopt_long return the option's
// code.
std::vector<option> LongOptionsWithSearch(std::initializer_list<option> own) {
    std::vector<option> all(own);
    all.push_back({"target", required_argument, nullptr, kOptionTarget});
    all.push_back({"interface", required_argument, nullptr, kOptionInterface});
    all.push_back({"wait", required_argument, nullptr, kOptionWait});
    all.push_back({"repeat", required_argument, nullptr, kOptionRepeat});
    all.push_back({"rate", required_argument, nullptr, kOptionRate});
    all.push_back({nullptr, 0, nullptr, 0});
    return all;
}

// options changes only when the value is accepted, and message is written only when it is not. A
// repeated --wait, --repeat or --rate replaces the earlier value, while targets add up and a
// second --interface is refused.
bool TakeSearchOption(int nOption, const char* pszValue, SearchOptions& options,
                      std::string& message) {
    const std::string value = pszValue != nullptr ? pszValue : "";
    std::string reason;
    uint32_t nValue = 0;
    switch (nOption) {
        case kOptionTarget:
            if (!options.interfaceName.empty()) {
                message = kTargetWithInterface;
                return false;
            }
            if (!options.targets.Add(value, reason)) {
                message = Refusal("target", value, reason);
                return false;
            }
            return true;
        case kOptionInterface:
            // Checked here as well as under --target, so the pair is refused in either order.
            if (!options.targets.Empty()) {
                message = kTargetWithInterface;
                return false;
            }
            if (value.empty() || !options.interfaceName.empty()) {
                message = Refusal("interface", value,
                                  value.empty() ? "an interface name is needed"
                                                : "only one interface can be named");
                return false;
            }
            options.interfaceName = value;
            return true;
        case kOptionWait:
            // ParseMilliseconds lets through 0 to 1000.999 seconds; the narrower range is applied
            // here.
            if (!ParseMilliseconds(value.c_str(), nValue) || nValue < kShortestWaitMs ||
                nValue > kLongestWaitMs) {
                message = Refusal("wait", value, "give seconds from 0.05 to 60, such as 0.5");
                return false;
            }
            options.nWaitMs = nValue;
            return true;
        case kOptionRepeat:
            if (!ParseCount(value.c_str(), 1, kMostRounds, nValue)) {
                message = Refusal("repeat", value, "give a whole number from 1 to 10");
                return false;
            }
            options.nRounds = static_cast<int>(nValue);
            return true;
        case kOptionRate:
            if (!ParseCount(value.c_str(), 1, kFastestRate, nValue)) {
                message = Refusal("rate", value, "give datagrams a second, from 1 to 1000000");
                return false;
            }
            options.nRate = nValue;
            return true;
        default:
            message = "not a search option";
            return false;
    }
}

bool CompleteSearchOptions(SearchOptions& options, std::string& message) {
    std::string argument;
    std::string reason;
    if (!options.targets.ResolveNames(argument, reason)) {
        message = Refusal("target", argument, reason);
        return false;
    }
    if (options.interfaceName.empty()) {
        return true;
    }
    // The lookup fills a local, so options.interface is set only for an interface that passes the
    // three checks. The lookup's result is tested first because the fields of found mean something
    // only after it succeeded.
    ws::NamedInterface found{};
    if (ws::FindInterface(options.interfaceName.c_str(), &found) == ws::SOCKET_ERROR) {
        reason = "there is no such interface";
    } else if (!found.bOperational) {
        reason = "the interface is down or has no carrier";
    } else if (found.nAddresses == 0) {
        reason = "the interface has no IPv4 address";
    } else {
        options.interface = found;
        return true;
    }
    message = Refusal("interface", options.interfaceName, reason);
    return false;
}
