#include "report/ReportText.h"

#include <algorithm>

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

bool FormatReportText(char (&szBuffer)[kReportFormatBufferSize], const char* pszFormat,
                      va_list args) {
    va_list again;
    va_copy(again, args);
    // vsnprintf keeps at most size - 1 characters and always terminates.
    const int nLength = std::vsnprintf(szBuffer, sizeof szBuffer, pszFormat, args);
    if (nLength < 0) {
        va_end(again);
        szBuffer[0] = '\0';
        return false;
    }
    // A text cut at the bound that ended a line keeps its line end, so that the next
    // write does not go on the same line. One that ended none (a line still being built)
    // is cut plainly.
    if (static_cast<size_t>(nLength) >= sizeof szBuffer) {
        std::string whole(static_cast<size_t>(nLength) + 1, '\0');
        std::vsnprintf(whole.data(), whole.size(), pszFormat, again);
        if (whole.compare(static_cast<size_t>(nLength) - 2, 2, "\r\n") == 0) {
            szBuffer[sizeof szBuffer - 3] = '\r';
            szBuffer[sizeof szBuffer - 2] = '\n';
        }
    }
    va_end(again);
    return true;
}

std::string ErrorLocationText(const char* pszFunction, const char* pszFile, int nLine) {
    if (const char* pszColon = std::strchr(pszFunction, ':')) {
        pszFunction = pszColon;
    }
    if (const char* pszBackslash = std::strrchr(pszFile, '\\')) {
        pszFile = pszBackslash + 1;
    }
    if (const char* pszSlash = std::strrchr(pszFile, '/')) {
        pszFile = pszSlash + 1;
    }
    return std::string("in ") + pszFunction + "() in \"" + pszFile + "\" line " +
           std::to_string(nLine);
}

std::string WrapReportLines(std::string_view text, int nColumn) {
    if (nColumn <= kWrapIndent) {
        return std::string(text);
    }
    const auto nWidth = static_cast<size_t>(nColumn);
    std::string wrapped;
    size_t nStart = 0;
    while (nStart < text.size()) {
        const size_t nFound = text.find("\r\n", nStart);
        const size_t nEnd = nFound == std::string_view::npos ? text.size() : nFound;
        std::string_view line = text.substr(nStart, nEnd - nStart);
        size_t nIndent = 0;
        while (nIndent + line.size() > nWidth) {
            size_t nBreak = line.rfind(' ', nWidth - nIndent);
            if (nBreak == std::string_view::npos || nBreak == 0) {
                nBreak = line.find(' ', nWidth - nIndent);  // a longer word stays whole
                if (nBreak == std::string_view::npos) {
                    break;
                }
            }
            wrapped.append(nIndent, ' ').append(line.substr(0, nBreak)).append("\r\n");
            line.remove_prefix(nBreak + 1);
            while (!line.empty() && line.front() == ' ') {
                line.remove_prefix(1);
            }
            nIndent = kWrapIndent;
        }
        wrapped.append(nIndent, ' ').append(line);
        if (nFound == std::string_view::npos) {
            break;
        }
        wrapped.append("\r\n");
        nStart = nFound + 2;
    }
    return wrapped;
}
