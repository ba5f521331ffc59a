/*
 * Turns UTF-8 text into a quoted JSON string, byte by byte, escaping what must not stand in it
 * raw.
 */
#include "Json.h"

#include <cstdio>

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast keeps bytes from 0x80 up, negative where char is signed, out of the
                // control range, so UTF-8 sequences pass through unchanged. DEL is escaped too.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char szEscape[8];
                    std::snprintf(szEscape, sizeof szEscape, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += szEscape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}
