// Pure helpers over report text: the classification of a written text, the formatted
// write's bounded buffer, and the wrapping of a long line.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

enum class ReportTextClass { Plain, Error, Warning };

// Classifies a text by its first characters, ignoring the case of ASCII letters.
ReportTextClass ClassifyReportText(const char* pszText);

// A formatted write keeps at most this many characters.
inline constexpr size_t kReportFormatBufferSize = 1024;

// Formats by printf rules into the buffer, cutting the result to 1023 characters; a
// result that ended with CR LF keeps CR LF as its last two characters when it is cut.
// Returns false when the format could not be applied; the buffer is then empty.
bool FormatReportText(char (&szBuffer)[kReportFormatBufferSize], const char* pszFormat,
                      va_list args) __attribute__((format(printf, 2, 0)));

// The source-location line's text after its leading blank, without its line end:
// `in ::SearchDevices() in "DeviceInfo.cpp" line 212` for the function
// "CDeviceInfo::SearchDevices" (shown from its first colon on), the file's path (its
// name alone, whichever separator the path uses) and the line.
std::string ErrorLocationText(const char* pszFunction, const char* pszFile, int nLine);

// Each CR LF line of the text longer than nColumn characters, broken at its last blanks
// before the column; the continuation lines are indented by kWrapIndent blanks and count
// them. A word longer than a line stays whole. nColumn 0 leaves the text as it is.
inline constexpr int kWrapIndent = 4;
std::string WrapReportLines(std::string_view text, int nColumn);
