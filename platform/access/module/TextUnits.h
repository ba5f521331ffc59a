// The report's text as screen readers read it: characters (code points, not bytes), the
// character, word and line around an offset, what a change of the text inserted and
// removed, and which new lines are worth announcing. No GLib here, so it is tested alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::access {

std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

// Characters before a byte offset of UTF-8 text, and the other way: the byte offset of a
// character offset (the text's end for one past it).
int CharacterOffset(std::string_view utf8, int nByteOffset);
int ByteOffset(std::string_view utf8, int nCharacterOffset);

enum class TextUnit { Character, Word, Line };

// [nStart, nEnd) in characters.
struct TextSpan {
    int nStart;
    int nEnd;
    bool operator==(const TextSpan&) const = default;
};

// The unit that holds an offset, as ATK counts it: a word runs from its first character
// to the next word's first, the spaces between included; a line to the next line's
// start, its line break included. At the text's end: the last unit (empty text: none).
TextSpan UnitAt(std::u32string_view text, int nOffset, TextUnit unit);

// What turned one text into the other: at nPosition, nRemoved characters went and
// nInserted came. A report that grows only inserts at its end.
struct TextChange {
    int nPosition;
    int nRemoved;
    int nInserted;
    bool operator==(const TextChange&) const = default;
};
TextChange ChangeBetween(std::u32string_view before, std::u32string_view after);

// The lines of inserted text that start a paragraph (not indented, not empty): a report's
// headings, such as a found device's first line, a warning and the search's last line.
// Text inserted in the middle of a line continues that line, which is no new heading.
std::vector<std::u32string> LinesToAnnounce(std::u32string_view inserted, bool bAtLineStart);

}  // namespace platform::access
