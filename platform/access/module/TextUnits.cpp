#include "platform/access/module/TextUnits.h"

#include <algorithm>

#include "platform/text/Utf8.h"

namespace platform::access {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\u00A0';
}

// Words are separated by spaces and by the punctuation that ends one ("=", ",", ...):
// the shortest rule that reads "address = 10.77.1.10," as three words.
bool IsWordCharacter(char32_t c) {
    return !IsSpace(c) && c != U'=' && c != U',' && c != U';' && c != U'\'';
}

bool StartsWord(std::u32string_view text, int i) {
    return IsWordCharacter(text[i]) && (i == 0 || !IsWordCharacter(text[i - 1]));
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int nLength = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = nLength == 1 ? lead : lead & (0x7F >> nLength);
        for (int k = 1; k < nLength && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        text += c;
        i += nLength;
    }
    return text;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (char32_t c : text) {
        AppendUtf8(utf8, c);
    }
    return utf8;
}

int CharacterOffset(std::string_view utf8, int nByteOffset) {
    const auto nEnd =
        std::clamp<size_t>(static_cast<size_t>(std::max(0, nByteOffset)), 0, utf8.size());
    return static_cast<int>(std::count_if(utf8.begin(), utf8.begin() + static_cast<long>(nEnd),
                                          [](char c) { return (c & 0xC0) != 0x80; }));
}

int ByteOffset(std::string_view utf8, int nCharacterOffset) {
    if (nCharacterOffset <= 0) {
        return 0;
    }
    int nCharacters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((utf8[i] & 0xC0) != 0x80 && nCharacters++ == nCharacterOffset) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(utf8.size());
}

TextSpan UnitAt(std::u32string_view text, int nOffset, TextUnit unit) {
    const int nLength = static_cast<int>(text.size());
    if (nLength == 0) {
        return {0, 0};
    }
    const int i = std::clamp(nOffset, 0, nLength - 1);
    switch (unit) {
        case TextUnit::Character:
            return {i, i + 1};
        case TextUnit::Line: {
            int nStart = i;
            while (nStart > 0 && text[nStart - 1] != U'\n') {
                --nStart;
            }
            int nEnd = i;
            while (nEnd < nLength && text[nEnd] != U'\n') {
                ++nEnd;
            }
            return {nStart, std::min(nEnd + 1, nLength)};
        }
        case TextUnit::Word: {
            int nStart = i;
            while (nStart > 0 && !StartsWord(text, nStart)) {
                --nStart;
            }
            int nEnd = i + 1;
            while (nEnd < nLength && !StartsWord(text, nEnd)) {
                ++nEnd;
            }
            return {nStart, nEnd};
        }
    }
    return {i, i + 1};
}

TextChange ChangeBetween(std::u32string_view before, std::u32string_view after) {
    const auto [itBefore, itAfter] =
        std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    const auto nPrefix = static_cast<size_t>(itBefore - before.begin());
    size_t nSuffix = 0;
    while (nSuffix < before.size() - nPrefix && nSuffix < after.size() - nPrefix &&
           before[before.size() - 1 - nSuffix] == after[after.size() - 1 - nSuffix]) {
        ++nSuffix;
    }
    return {static_cast<int>(nPrefix), static_cast<int>(before.size() - nPrefix - nSuffix),
            static_cast<int>(after.size() - nPrefix - nSuffix)};
}

std::vector<std::u32string> LinesToAnnounce(std::u32string_view inserted, bool bAtLineStart) {
    std::vector<std::u32string> lines;
    size_t nStart = 0;
    if (!bAtLineStart) {
        nStart = std::min(inserted.find(U'\n'), inserted.size() - 1) + 1;
    }
    while (nStart < inserted.size()) {
        size_t nEnd = inserted.find(U'\n', nStart);
        if (nEnd == std::u32string_view::npos) {
            nEnd = inserted.size();
        }
        const std::u32string_view line = inserted.substr(nStart, nEnd - nStart);
        if (!line.empty() && !IsSpace(line.front())) {
            lines.emplace_back(line);
        }
        nStart = nEnd + 1;
    }
    return lines;
}

}  // namespace platform::access
