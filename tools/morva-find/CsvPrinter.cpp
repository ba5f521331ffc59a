/*
 * Prints search results and watch events as CSV rows through the output sink. The device columns
 * of header and rows both come from DeviceFields(), which keeps them in the same order. The
 * columns around them are added by hand, so a change to a header needs the same change in each
 * place that builds its rows. Row puts the site's cell in front and ends the line.
 */
#include "CsvPrinter.h"

#include "Csv.h"
#include "WebCheck.h"
#include "discovery/DeviceText.h"
#include "platform/text/Cp1252.h"

std::string CsvDeviceCells(const Device& device) {
    std::string csv;
    const char* pszSeparator = "";
    for (const DeviceField& field : DeviceFields()) {
        const std::string& value = device.*field.pText;
        // Each field entry holds a pointer to a member of Device, so one loop reads them all.
        csv += pszSeparator;
        // A control character in a device's text shows as "?", as in the report.
        csv += field.bUnquoted ? value : CsvField(ShownInLine(value.c_str()));
        pszSeparator = ",";
    }
    return csv;
}

namespace {

// "ipv4_address=10.77.1.11; firmware_version=1.0": what a device had before.
std::string PreviousText(const std::vector<FieldChange>& previous) {
    std::string text;
    for (const FieldChange& change : previous) {
        // The separator goes in only once there is text before it; no changes give an empty cell.
        text += text.empty() ? "" : "; ";
        text += std::string(change.pField->pszName) + "=" + ShownInLine(change.before.c_str());
    }
    return text;
}

std::string HeaderCells() {
    std::string header;
    const char* pszSeparator = "";
    for (const DeviceField& field : DeviceFields()) {
        header += pszSeparator;
        header += field.pszName;
        pszSeparator = ",";
    }
    return header;
}

}  // namespace

void CsvPrinter::Row(const std::string& cells) {
    m_out(m_site.empty() ? cells + "\r\n" : CsvField(m_site) + "," + cells + "\r\n");
}

void CsvPrinter::PrintSearch(const SearchResult& result) {
    // The header names the site's column as the rows fill it.
    std::string csv = m_site.empty() ? HeaderCells() : "site," + HeaderCells();
    // The optional columns come in a fixed order, web before baseline, label and previous; the
    // rows below add their cells under the same conditions.
    csv += result.pWeb != nullptr ? ",web" : "";
    csv += result.pBaseline != nullptr ? ",baseline,label,previous" : "";
    m_out(csv + "\r\n");
    for (size_t i = 0; i < result.listed.size(); ++i) {
        csv = CsvDeviceCells(DeviceOf(result.listed[i]));
        if (result.pWeb != nullptr) {
            csv += ",";
            // The web answers may be fewer than the devices; the comma is written anyway, so the
            // following cells stay in their columns.
            csv += i < result.pWeb->size() ? WebAnswerName((*result.pWeb)[i]) : "";
        }
        if (result.pBaseline != nullptr) {
            // Entry i of the comparison belongs to listed device i. Its pBaseline may be null,
            // which leaves the label empty.
            const BaselineMatch& match = result.pBaseline->listed[i];
            csv += std::string(",") + BaselineStatusName(match.status) + ",";
            csv += match.pBaseline != nullptr ? CsvField(match.pBaseline->label) : "";
            csv += ',';
            csv += CsvField(PreviousText(PreviousOf(match)));
        }
        Row(csv);
    }
    if (result.pBaseline != nullptr) {
        // The baseline's devices that did not answer: what the baseline knows of them.
        for (const Device* pDevice : result.pBaseline->missing) {
            // A missing device has no web answer, so its cell stays empty where that column
            // exists. The row's last comma stands for an empty "previous" cell.
            csv = CsvDeviceCells(*pDevice) + (result.pWeb != nullptr ? "," : "");
            Row(csv + ",missing," + CsvField(pDevice->label) + ",");
        }
    }
    for (const RecordedMessage& message : result.record.Messages()) {
        // Notes are left out, so the error sink gets only the other kinds of message.
        if (message.kind != MessageKind::Note) {
            m_err("morva-find: " + Cp1252ToUtf8(message.text) + "\n");
        }
    }
}

void CsvPrinter::PrintWatchStart() {
    // Goes straight to the sink, because Row would put the site's value where the column's name
    // belongs.
    m_out((m_site.empty() ? "" : "site,") + std::string("time,event,") + HeaderCells() +
          ",label,previous,message\r\n");
}

void CsvPrinter::PrintWatchEvent(const std::string& time, const WatchEvent& event) {
    // The last comma leaves the "message" cell empty, which only PrintWatchMessage fills.
    Row(time + "," + WatchEventName(event.kind) + "," + CsvDeviceCells(event.device) + "," +
        CsvField(event.device.label) + "," + CsvField(PreviousText(event.previous)) + ",");
}

void CsvPrinter::PrintWatchMessage(const std::string& time, const WatchMessage& message) {
    // A warning about a device fills the cells that name it.
    const Device about = message.pDevice != nullptr ? *message.pDevice : Device{};
    // The two commas after the label leave "previous" empty and put the text under "message".
    Row(time + "," + WatchMessageName(message.kind) + "," + CsvDeviceCells(about) + "," +
        CsvField(about.label) + ",," + CsvField(Cp1252ToUtf8(message.text)));
}
