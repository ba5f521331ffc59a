// The sweep's progress on standard error, when that is a terminal: one line, rewritten in
// place, and cleared before the report prints a line of its own on the same terminal.
#pragma once

#include <cstdint>
#include <cstdio>

class ProgressLine {
public:
    // Shows progress only when pErr is a terminal.
    explicit ProgressLine(FILE* pErr);

    void Show(uint32_t nAsked, uint32_t nTotal, int nFound);
    // Blanks the line, so that what comes next starts at its left edge.
    void Clear();

private:
    FILE* m_pErr;  // null when progress is not shown
    int m_nShownLength = 0;
};
