// Pure helpers over report text: the classification of a written text and the formatted
// write's bounded buffer.
#pragma once

#include <cstdarg>
#include <cstddef>

enum class ReportTextClass { Plain, Error, Warning };

// Classifies a text by its first characters, ignoring the case of ASCII letters.
ReportTextClass ClassifyReportText(const char* pszText);

// A formatted write keeps at most this many characters.
inline constexpr size_t kReportFormatBufferSize = 1024;

// Formats by printf rules into the buffer, cutting the result to 1023 characters.
// Returns false when the format could not be applied; the buffer is then empty.
bool FormatReportText(char (&szBuffer)[kReportFormatBufferSize], const char* pszFormat,
                      va_list args) __attribute__((format(printf, 2, 0)));
