// What a Windows Sockets error code that ends a search means for the user, and what to do,
// in English and German: one table, which the README's table of error numbers is checked
// against (tests/discovery/ErrorMeaningTest.cpp).
#pragma once

#include <span>

struct ErrorMeaning {
    int nCode;
    const char* pszName;     // as Windows names it
    const char* pszEnglish;  // Windows-1252, one sentence or two
    const char* pszGerman;
};

std::span<const ErrorMeaning> ErrorMeanings();

// After an error line with that code and its location line: one line saying what it
// means here and what to do, in the report's language. Nothing for a code not in the
// table.
void ReportErrorMeaning(int nCode);
