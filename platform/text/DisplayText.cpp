#include "platform/text/DisplayText.h"

#include <algorithm>

#include "platform/text/Cp1252.h"

namespace platform {

std::string DisplayText(std::string_view cp1252) {
    std::string text;
    text.reserve(cp1252.size() + cp1252.size() / 8);
    size_t nStart = 0;
    // Converted in runs between CRs, so a large report is copied once.
    for (size_t nCR = cp1252.find('\r'); nStart < cp1252.size(); nCR = cp1252.find('\r', nStart)) {
        const size_t nEnd = nCR == std::string_view::npos ? cp1252.size() : nCR;
        text += Cp1252ToUtf8(cp1252.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return text;
}

int DisplayOffset(std::string_view cp1252, int nOffset) {
    nOffset = std::clamp(nOffset, 0, static_cast<int>(cp1252.size()));
    int nDisplay = 0;
    for (int i = 0; i < nOffset; ++i) {
        const auto byte = static_cast<unsigned char>(cp1252[i]);
        if (byte == '\r') {
            continue;
        }
        nDisplay += static_cast<int>(Utf8LengthOfCp1252(byte));
    }
    return nDisplay;
}

int ControlOffset(std::string_view cp1252, int nDisplayOffset) {
    int nDisplay = 0;
    int i = 0;
    for (; i < static_cast<int>(cp1252.size()) && nDisplay < nDisplayOffset; ++i) {
        const auto byte = static_cast<unsigned char>(cp1252[i]);
        if (byte != '\r') {
            nDisplay += static_cast<int>(Utf8LengthOfCp1252(byte));
        }
    }
    return i;
}

}  // namespace platform
