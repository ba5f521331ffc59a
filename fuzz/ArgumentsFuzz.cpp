// Fuzz target: the search options as a command line gives them. Each line of the input is
// one option: its first byte picks which, the rest is the value. Checks that the targets
// stay sorted, disjoint and within their limit whatever is taken or refused, that a
// refusal leaves nothing behind, that every value taken lies in its range, and that a
// single address is taken exactly when it is one in strict dotted-decimal form.
// First, before the system headers define htons and friends as macros.
#include "FindOptions.h"
#include "support/FakeNetwork.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The rows of morva-find's command line (its own and the shared ones) that take a value.
std::vector<const OptionRow*> ValueRows() {
    std::vector<const OptionRow*> rows;
    for (const OptionRow* pRow : RowsOf(MorvaFindOptions())) {
        if (pRow->pszValue != nullptr) {
            rows.push_back(pRow);
        }
    }
    return rows;
}

void Check(bool bHolds) {
    if (!bHolds) {
        std::abort();
    }
}

void CheckTargets(const TargetList& targets) {
    uint64_t nCount = 0;
    const TargetList::Range* pPrevious = nullptr;
    for (const TargetList::Range& range : targets.Ranges()) {
        Check(range.nFirst <= range.nLast);
        Check(range.nFirst >= 0x01000000 && range.nLast < 0xE0000000);
        // Sorted, and merged with any neighbour it touches.
        Check(pPrevious == nullptr || uint64_t{pPrevious->nLast} + 1 < range.nFirst);
        nCount += uint64_t{range.nLast} - range.nFirst + 1;
        pPrevious = &range;
    }
    Check(nCount == targets.Count() && nCount <= kMaxTargetAddresses);
}

// The strict form: four parts of 1 to 3 decimal digits without leading zeros, each up
// to 255, as inet_pton reads them and nothing else.
bool IsStrictAddress(const std::string& text, uint32_t& nAddress) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1) {
        return false;
    }
    char szBack[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &address, szBack, sizeof szBack);
    nAddress = ntohl(address.s_addr);
    return text == szBack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    static test::FakeNetwork* pNet = [] {
        auto* pFake = new test::FakeNetwork;
        pFake->m_hosts["logger-a"] = {"10.1.9.7", "10.1.9.8"};
        pFake->m_hosts["edge"] = {"0.0.0.1"};
        pFake->m_namedInterfaces["eth0"] = {2, true, 1, {test::Address("10.77.1.1").sin_addr}};
        pFake->m_namedInterfaces["down0"] = {3, false, 0, {}};
        return pFake;
    }();
    (void)pNet;

    static const std::vector<const OptionRow*> kRows = ValueRows();
    FindCommandLine commandLine;
    SearchOptions& options = commandLine.search;
    std::string_view input(reinterpret_cast<const char*>(pData), nSize);
    while (!input.empty()) {
        const size_t nEnd = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, nEnd);
        input.remove_prefix(std::min(nEnd + 1, input.size()));
        if (line.empty()) {
            continue;
        }
        const OptionRow& row = *kRows[static_cast<unsigned char>(line[0]) % kRows.size()];
        const std::string_view option = row.pszName;
        // An argument ends at its first zero byte, as a command line's do.
        const std::string_view rest = line.substr(1);
        const std::string value(rest.substr(0, rest.find('\0')));

        const uint32_t nCountBefore = options.targets.Count();
        const size_t nArgumentsBefore = options.targets.Arguments().size();
        std::string message;
        const bool bTaken = row.pfnTake(value.c_str(), commandLine, message);
        CheckTargets(options.targets);
        Check(bTaken == message.empty());
        if (!bTaken) {
            Check(options.targets.Count() == nCountBefore &&
                  options.targets.Arguments().size() == nArgumentsBefore);
        }
        uint32_t nAddress = 0;
        if (option == "target" && options.interfaceName.empty() &&
            IsStrictAddress(value, nAddress) && nAddress >= 0x01000000 && nAddress < 0xE0000000 &&
            nCountBefore < kMaxTargetAddresses) {
            Check(bTaken);
        }
        if (option == "target" && bTaken && value.find_first_of("/-") == std::string::npos &&
            options.targets.Arguments().back().hostName.empty()) {
            Check(IsStrictAddress(value, nAddress));
        }
    }
    Check(options.nWaitMs >= 50 && options.nWaitMs <= 60000);
    Check(options.nRounds >= 1 && options.nRounds <= 10);
    Check(options.nRate >= 1 && options.nRate <= 1000000);

    std::string message;
    const bool bComplete = CompleteSearchOptions(options, message);
    CheckTargets(options.targets);
    Check(bComplete == message.empty());
    if (bComplete) {
        for (const TargetList::Named& named : options.targets.Arguments()) {
            Check(named.hostName.empty() && named.nAddresses > 0);
        }
        Check(options.interfaceName.empty() || options.interface.bOperational);
    }
    return 0;
}
