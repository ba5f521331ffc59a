// The addresses a user names with --target, read strictly: an address in four decimal
// parts (no leading zeros, which some readers take for octal), a network with its prefix
// length, an inclusive range, or a host name, looked up once.
#include "discovery/TargetList.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/ProgramText.h"
#include "platform/net/WinSock.h"

namespace {

constexpr uint32_t kFirstUnicast = 0x01000000;    // 1.0.0.0: 0.0.0.0/8 means "this network"
constexpr uint32_t kFirstMulticast = 0xE0000000;  // 224.0.0.0: multicast and above
// The longest host name DNS allows in its dotted text form.
constexpr size_t kMaxHostNameLength = 253;
constexpr int kMaxAddressesOfName = 64;

// Yields the address in host byte order, or nothing when the text is not exactly four decimal
// parts. The first three turns take the text up to the next dot and the last takes all that
// remains, so 1.2.3.4.5 leaves "4.5" as its fourth part and fails on the dot.
std::optional<uint32_t> ParseAddress(std::string_view text) {
    uint32_t nAddress = 0;
    for (int nPart = 0; nPart < 4; ++nPart) {
        const size_t nDot = nPart < 3 ? text.find('.') : text.size();
        if (nDot == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view part = text.substr(0, nDot);
        // Three digits at most keep the value at 999 or below, so it cannot overflow before the
        // test against 255. A lone 0 passes, 010 does not.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) {
            return std::nullopt;
        }
        uint32_t nValue = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            nValue = nValue * 10 + static_cast<uint32_t>(c - '0');
        }
        if (nValue > 255) {
            return std::nullopt;
        }
        nAddress = nAddress << 8 | nValue;
        // No dot follows the last part, and removing more characters than the view holds is
        // undefined.
        text.remove_prefix(nPart < 3 ? nDot + 1 : nDot);
    }
    return nAddress;
}

// Letters, digits, hyphens and dots, in labels of 1 to 63 characters: what a host name
// may hold. Anything else is refused before it reaches the resolver.
bool IsHostName(std::string_view text) {
    if (text.empty() || text.size() > kMaxHostNameLength) {
        return false;
    }
    bool bLetter = false;
    size_t nLabel = 0;
    for (const char c : text) {
        const bool bAlpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (c == '.') {
            // A dot that closes an empty label is refused, so a leading dot or two in a row fail,
            // while a single trailing dot passes.
            if (nLabel == 0) {
                return false;
            }
            nLabel = 0;
            continue;
        }
        // The underscore is let through as well, though it does not count as a letter.
        if (!bAlpha && c != '-' && c != '_' && (c < '0' || c > '9')) {
            return false;
        }
        bLetter = bLetter || bAlpha;
        if (++nLabel > 63) {
            return false;
        }
    }
    // All digits and dots is a mistyped address, not a name.
    return bLetter;
}

uint64_t SizeOf(const TargetList::Range& range) {
    return uint64_t{range.nLast} - range.nFirst + 1;
}

}  // namespace

// Tells the forms apart in a fixed order: a slash makes a network, a dash after a valid address
// makes a range, then come a single address and a host name. The argument is recorded only once
// its range has been accepted, so a refused one leaves the list as it was.
bool TargetList::Add(const std::string& spec, std::string& reason) {
    const std::string_view text = spec;
    Range range{};
    if (const size_t nSlash = text.find('/'); nSlash != std::string_view::npos) {
        const std::optional<uint32_t> address = ParseAddress(text.substr(0, nSlash));
        const std::string_view prefix = text.substr(nSlash + 1);
        if (!address) {
            reason =
                ProgramText("not an IPv4 address before the '/'", "keine IPv4-Adresse vor dem '/'");
            return false;
        }
        // With one or two digits certain, std::stoi can neither throw nor overflow. Anything else
        // becomes -1 and shares the refusal below.
        const bool bDigits =
            !prefix.empty() && prefix.size() <= 2 &&
            std::all_of(prefix.begin(), prefix.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int nPrefix = bDigits ? std::stoi(std::string(prefix)) : -1;
        if (nPrefix < 0 || nPrefix > 32 || (prefix.size() > 1 && prefix[0] == '0')) {
            reason = ProgramText("the prefix length after the '/' must be 0 to 32",
                                 "die Präfixlänge nach dem '/' muss 0 bis 32 sein");
            return false;
        }
        // Shifting a 32-bit value by 32 is undefined, so /0 gets its empty mask separately.
        const uint32_t nMask = nPrefix == 0 ? 0 : ~uint32_t{0} << (32 - nPrefix);
        range = {*address & nMask, *address | ~nMask};
        // Every host address of the network: without the network's own address and its
        // broadcast address, except on a /31 and a /32, which have none (RFC 3021).
        if (nPrefix <= 30) {
            ++range.nFirst;
            --range.nLast;
        }
    } else if (const size_t nDash = text.find('-');
               nDash != std::string_view::npos && ParseAddress(text.substr(0, nDash))) {
        const std::optional<uint32_t> last = ParseAddress(text.substr(nDash + 1));
        if (!last) {
            reason =
                ProgramText("not an IPv4 address after the '-'", "keine IPv4-Adresse nach dem '-'");
            return false;
        }
        range = {*ParseAddress(text.substr(0, nDash)), *last};
        if (range.nLast < range.nFirst) {
            reason = ProgramText("the range ends before it starts",
                                 "der Bereich endet, bevor er beginnt");
            return false;
        }
    } else if (const std::optional<uint32_t> address = ParseAddress(text)) {
        range = {*address, *address};
    } else if (IsHostName(text)) {
        // The filled hostName marks the entry as pending. It adds no range and counts 0 addresses
        // until ResolveNames has run.
        m_named.push_back({spec, 0, spec});
        return true;
    } else {
        reason = ProgramText(
            "not an IPv4 address, network (A.B.C.D/N), range (A.B.C.D-E.F.G.H) or host name",
            "keine IPv4-Adresse, kein Netz (A.B.C.D/N), kein Bereich (A.B.C.D-E.F.G.H) und kein "
            "Hostname");
        return false;
    }
    if (!AddRange(range, reason)) {
        return false;
    }
    // The count is this argument's own, so addresses shared with another argument are counted in
    // both, unlike in m_nCount. The cast loses nothing, since AddRange has limited the size.
    m_named.push_back({spec, static_cast<uint32_t>(SizeOf(range)), {}});
    return true;
}

// Merges one range into the sorted, disjoint list, or refuses it with a reason. The work is done
// on a copy that replaces m_ranges only after the last check, so ranges and count stay unchanged
// and in step on a refusal.
bool TargetList::AddRange(Range range, std::string& reason) {
    // A /16 passes with its 65534 host addresses, a /15 with 131070 does not.
    if (SizeOf(range) > kMaxTargetAddresses) {
        reason = ProgramText("names ", "nennt ") + std::to_string(SizeOf(range)) +
                 ProgramText(" addresses; at most ", " Adressen; höchstens ") +
                 std::to_string(kMaxTargetAddresses) +
                 ProgramText(" can be asked", " können gefragt werden");
        return false;
    }
    if (range.nFirst < kFirstUnicast || range.nLast >= kFirstMulticast) {
        reason = ProgramText(
            "names addresses that no device has (0.0.0.0/8, multicast, 240.0.0.0/4 or "
            "255.255.255.255)",
            "nennt Adressen, die kein Gerät hat (0.0.0.0/8, Multicast, 240.0.0.0/4 oder "
            "255.255.255.255)");
        return false;
    }
    std::vector<Range> merged = m_ranges;
    merged.push_back(range);
    std::sort(merged.begin(), merged.end(),
              [](const Range& a, const Range& b) { return a.nFirst < b.nFirst; });
    size_t nKept = 0;
    uint64_t nCount = 0;
    for (const Range& next : merged) {
        // Ranges that overlap or merely touch are joined: .1 to .5 and .6 to .9 become .1 to .9.
        // Taking the larger end matters when the next range lies wholly inside the kept one. The
        // sum is 64 bits wide so that adding 1 cannot wrap.
        if (nKept > 0 && uint64_t{next.nFirst} <= uint64_t{merged[nKept - 1].nLast} + 1) {
            merged[nKept - 1].nLast = std::max(merged[nKept - 1].nLast, next.nLast);
        } else {
            merged[nKept++] = next;
        }
    }
    merged.resize(nKept);
    for (const Range& kept : merged) {
        nCount += SizeOf(kept);
    }
    // The limit applies to distinct addresses, so naming the same network twice costs nothing.
    if (nCount > kMaxTargetAddresses) {
        reason = ProgramText("the targets together name ", "die Ziele nennen zusammen ") +
                 std::to_string(nCount) +
                 ProgramText(" addresses; at most ", " Adressen; höchstens ") +
                 std::to_string(kMaxTargetAddresses) +
                 ProgramText(" can be asked", " können gefragt werden");
        return false;
    }
    m_ranges = std::move(merged);
    m_nCount = static_cast<uint32_t>(nCount);
    return true;
}

// Turns each pending name into single-address ranges. It stops at the first failure, with argument
// already set to the entry concerned.
bool TargetList::ResolveNames(std::string& argument, std::string& reason) {
    for (Named& named : m_named) {
        if (named.hostName.empty()) {
            continue;
        }
        argument = named.spec;
        IN_ADDR addresses[kMaxAddressesOfName];
        const int nFound = ws::ResolveIPv4(named.hostName.c_str(), addresses, kMaxAddressesOfName);
        if (nFound <= 0) {
            // Finding no address is not a failed call with an error code of its own, so it is
            // given the code that leads to the "no such host" message.
            const int nError = nFound == 0 ? ws::WSANO_DATA : ws::WSAGetLastError();
            if (nError == ws::WSAHOST_NOT_FOUND || nError == ws::WSANO_DATA) {
                reason = ProgramText("no such host, or it has no IPv4 address",
                                     "diesen Host gibt es nicht, oder er hat keine IPv4-Adresse");
            } else if (nError == ws::WSATRY_AGAIN) {
                reason = ProgramText("the name server did not answer; try again",
                                     "der Nameserver hat nicht geantwortet; bitte noch einmal");
            } else {
                reason = ProgramText("the name could not be looked up (error ",
                                     "der Name ließ sich nicht nachschlagen (Fehler ");
                reason += std::to_string(nError) + ")";
            }
            return false;
        }
        for (int i = 0; i < nFound; ++i) {
            DWORD dwAddress = 0;
            std::memcpy(&dwAddress, addresses[i].s_b, 4);
            // The four bytes are in network order. htonl swaps them just as ntohl would, since the
            // conversion is the same both ways.
            const uint32_t nAddress = ws::htonl(dwAddress);  // to host order
            if (!AddRange({nAddress, nAddress}, reason)) {
                return false;
            }
        }
        named.nAddresses = static_cast<uint32_t>(nFound);
        // Clearing the name ends the pending state, so a further call skips this entry instead of
        // looking it up again.
        named.hostName.clear();
    }
    return true;
}
