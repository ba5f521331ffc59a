/*
 * Sorts report texts into errors, warnings and plain text by their opening words, and formats
 * texts into a fixed buffer. Both work only on their arguments and constant data and keep no state
 * between calls.
 */
#include "report/ReportText.h"

#include <cstdio>
#include <cstring>

namespace {

struct ClassPrefix {
    const char* pszPrefix;
    ReportTextClass textClass;
};

// The trailing blank is part of each prefix, so "ERROR:x" stays plain. No prefix begins another,
// so their order does not affect the result.
constexpr ClassPrefix kClassPrefixes[] = {
    {"ERROR: ", ReportTextClass::Error},
    {"*** ERROR: ", ReportTextClass::Error},
    {"InternalError: ", ReportTextClass::Error},
    {"Internal Error: ", ReportTextClass::Error},
    {"*** INTERNAL ERROR: ", ReportTextClass::Error},
    {"WARNING: ", ReportTextClass::Warning},
    {"*** WARNING: ", ReportTextClass::Warning},
};

// Leaves bytes outside A to Z alone, whatever the locale.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Stops at the text's terminating zero, so a shorter text never matches.
bool StartsWithIgnoringAsciiCase(const char* pszText, const char* pszPrefix) {
    for (; *pszPrefix != '\0'; ++pszText, ++pszPrefix) {
        if (*pszText == '\0' || AsciiLower(*pszText) != AsciiLower(*pszPrefix)) {
            return false;
        }
    }
    return true;
}

}  // namespace

ReportTextClass ClassifyReportText(const char* pszText) {
    for (const ClassPrefix& prefix : kClassPrefixes) {
        if (StartsWithIgnoringAsciiCase(pszText, prefix.pszPrefix)) {
            return prefix.textClass;
        }
    }
    return ReportTextClass::Plain;
}

// Taking the array by reference makes sizeof give the full 1024 bytes, not a pointer's size.
bool FormatReportText(char (&szBuffer)[kReportFormatBufferSize], const char* pszFormat,
                      va_list args) {
    // vsnprintf keeps at most size - 1 characters and always terminates.
    if (std::vsnprintf(szBuffer, sizeof szBuffer, pszFormat, args) < 0) {
        szBuffer[0] = '\0';
        return false;
    }
    return true;
}
