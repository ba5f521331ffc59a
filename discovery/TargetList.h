// The addresses a user named with --target, as the target sweep asks them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The most addresses that targets may name together.
inline constexpr uint32_t kMaxTargetAddresses = 65536;

// Addresses a user named with --target: each argument as given, and the distinct
// addresses of all of them as sorted, disjoint ranges.
class TargetList {
public:
    struct Range {
        uint32_t nFirst;  // host byte order, inclusive
        uint32_t nLast;
    };
    struct Named {
        std::string spec;      // the argument as the user wrote it
        uint32_t nAddresses;   // how many it names
        std::string hostName;  // a name still to resolve, else empty
    };

    // Takes one argument: an address, a network (A.B.C.D/N), a range (A.B.C.D-E.F.G.H) or
    // a host name, which ResolveNames looks up later. False, with the reason, when it is
    // malformed or the targets would name more than kMaxTargetAddresses.
    bool Add(const std::string& spec, std::string& reason);
    // Looks up every host name (after WSAStartup). False, with the name and the reason,
    // when one is unknown.
    bool ResolveNames(std::string& argument, std::string& reason);

    bool Empty() const { return m_named.empty(); }
    uint32_t Count() const { return m_nCount; }
    const std::vector<Range>& Ranges() const { return m_ranges; }
    const std::vector<Named>& Arguments() const { return m_named; }

private:
    bool AddRange(Range range, std::string& reason);

    std::vector<Named> m_named;
    std::vector<Range> m_ranges;
    uint32_t m_nCount = 0;
};
