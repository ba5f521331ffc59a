// JSON text as morva-find writes it (RFC 8259): strings of UTF-8 text, escaped.
#pragma once

#include <string>
#include <string_view>

// A JSON string of UTF-8 text: quoted, with quotes, backslashes and control characters
// escaped.
std::string JsonString(std::string_view utf8);
