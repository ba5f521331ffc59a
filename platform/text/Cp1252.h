// Windows-1252, the finder's 8-bit text encoding, converted to UTF-8 where text leaves
// the program (a terminal, JSON, a drawn window), and to UTF-16 for Windows' wide calls.
#pragma once

#include <string>
#include <string_view>

// Converts every byte. The five bytes that Windows-1252 leaves undefined become U+FFFD,
// so no C1 control character can reach a terminal from device text.
std::string Cp1252ToUtf8(std::string_view text);

// The UTF-16 form, for the system's wide calls (Windows): the same code points.
std::u16string Cp1252ToUtf16(std::string_view text);

// The other way, for text that comes in as UTF-8 (a file the user wrote): a character
// that Windows-1252 has no byte for, and a byte that is no UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view utf8);

// How many bytes the UTF-8 form of one Windows-1252 byte takes.
size_t Utf8LengthOfCp1252(unsigned char byte);
