// Windows-1252, the finder's 8-bit text encoding, converted to UTF-8 where text leaves
// the program (a terminal, JSON, a drawn window).
#pragma once

#include <string>
#include <string_view>

// Converts every byte. The five bytes that Windows-1252 leaves undefined become U+FFFD,
// so no C1 control character can reach a terminal from device text.
std::string Cp1252ToUtf8(std::string_view text);

// How many bytes the UTF-8 form of one Windows-1252 byte takes.
size_t Utf8LengthOfCp1252(unsigned char byte);
