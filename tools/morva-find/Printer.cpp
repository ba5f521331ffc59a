/*
 * Picks the one printer that writes the requested format and moves the sinks and the site name
 * into it.
 */
#include "Printer.h"

#include "CsvPrinter.h"
#include "JsonPrinter.h"
#include "TextPrinter.h"

std::unique_ptr<Printer> MakePrinter(OutputFormat format, TextSink out, TextSink err, bool bUtf8,
                                     std::string site) {
    switch (format) {
        case OutputFormat::Json:
            return std::make_unique<JsonPrinter>(std::move(out), std::move(site));
        case OutputFormat::Csv:
            return std::make_unique<CsvPrinter>(std::move(out), std::move(err), std::move(site));
        case OutputFormat::Text:
            break;
    }
    // Text ends here by its break; err goes to the CSV printer alone.
    return std::make_unique<TextPrinter>(std::move(out), bUtf8, std::move(site));
}
