#include "discovery/DeviceText.h"

namespace {

// The length without a closing CR LF, CR or LF.
size_t LengthWithoutLineEnd(const std::string& text) {
    const size_t nEnd = text.size();
    if (nEnd >= 2 && text.compare(nEnd - 2, 2, "\r\n") == 0) {
        return nEnd - 2;
    }
    if (nEnd >= 1 && (text[nEnd - 1] == '\n' || text[nEnd - 1] == '\r')) {
        return nEnd - 1;
    }
    return nEnd;
}

}  // namespace

std::string ShownInLine(const char* pszText) {
    std::string text = WithoutLineEnd(pszText);
    for (char& c : text) {
        // Without the cast a Windows-1252 letter such as 0xE4 is negative where char is signed,
        // would test below 0x20 and turn into "?".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    return text;
}

std::string WithoutLineEnd(const char* pszText) {
    std::string text = pszText;
    text.resize(LengthWithoutLineEnd(text));
    return text;
}
