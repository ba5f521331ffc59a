// Fuzz target: report writes of any text, through classification, carriage-return
// overwrite, trimming and separators, with and without a report control. The input is a
// run of commands: one byte for the operation, then a zero-terminated text.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/AppGlobals.h"
#include "platform/ui/WinMessages.h"
#include "report/Report.h"
#include "support/TestReportWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string input(reinterpret_cast<const char*>(pData), nSize);
    const bool bControl = nSize > 0 && (pData[0] & 1) != 0;
    test::TestReportWindow report(bControl ? test::Control::Present : test::Control::Absent);
    if (bControl && nSize > 1) {
        // A small limit makes trimming happen often.
        SendMessageA(report.Edit(), EM_LIMITTEXT, 64 + pData[1] * 16, 0);
    }
    size_t nPos = bControl ? 2 : 1;
    while (nPos < input.size()) {
        const char operation = input[nPos++];
        const size_t nEnd = std::min(input.find('\0', nPos), input.size());
        const std::string text = input.substr(nPos, nEnd - nPos);
        nPos = nEnd + 1;
        switch (operation % 5) {
            case 0:
                report.WriteReport(text.c_str());
                break;
            case 1:
                ReportF("%s", text.c_str());
                break;
            case 2:
                // The separator leaves an empty line at the end, unless the trim of its
                // second line end cut the report right before it: then at least the
                // line end.
                report.WriteSeparator();
                if (report.m_strReport.size() < 2 ||
                    report.m_strReport.compare(report.m_strReport.size() - 2, 2, "\r\n") != 0) {
                    std::abort();
                }
                break;
            case 3:
                report.HandleReportKey(static_cast<unsigned char>(text.empty() ? '+' : text[0]));
                break;
            default:
                ReportErrorLocation(text.c_str(), text.c_str(), static_cast<int>(nPos));
                break;
        }
    }
    return 0;
}
