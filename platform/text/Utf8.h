// UTF-8, the encoding of everything the finder shows outside Windows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends one code point, encoded.
inline void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence (RFC 3629) that starts at bytes[i], or 0
// where none does: a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, or anything beyond U+10FFFF.
inline size_t Utf8SequenceLength(std::string_view bytes, size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t nLength = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        nLength = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        nLength = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        nLength = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + nLength > bytes.size()) {
        return 0;
    }
    for (size_t n = 1; n < nLength; ++n) {
        const auto next = static_cast<unsigned char>(bytes[i + n]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kShortest[nLength] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return nLength;
}

// Whether the bytes are well-formed UTF-8 throughout.
inline bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t nLength = Utf8SequenceLength(bytes, i);
        if (nLength == 0) {
            return false;
        }
        i += nLength;
    }
    return true;
}
