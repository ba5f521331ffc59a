#include "platform/text/Cp1252.h"

#include "platform/text/Utf8.h"

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr char16_t kUpperControls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

char32_t CodePointOf(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kUpperControls[byte - 0x80] : byte;
}

}  // namespace

size_t Utf8LengthOfCp1252(unsigned char byte) {
    const char32_t codePoint = CodePointOf(byte);
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    }
    return out;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += static_cast<char16_t>(CodePointOf(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t nLength = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC2 ? 2
                                              : 0;
        char32_t codePoint = nLength > 1 ? lead & (0x7F >> nLength) : lead;
        bool bWhole = nLength > 0 && i + nLength <= utf8.size();
        for (size_t k = 1; bWhole && k < nLength; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            bWhole = (next & 0xC0) == 0x80;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        if (!bWhole) {
            out += '?';
            ++i;
            continue;
        }
        i += nLength;
        char byte = '?';
        if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
            byte = static_cast<char>(codePoint);
        }
        for (size_t k = 0; k < 32 && codePoint >= 0x100; ++k) {
            if (kUpperControls[k] == codePoint && codePoint != 0xFFFD) {
                byte = static_cast<char>(0x80 + k);
            }
        }
        out += byte;
    }
    return out;
}
