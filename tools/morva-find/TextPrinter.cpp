/*
 * Writes results as text for people, along two paths. A search's results go into the report
 * through ReportF and ReportWrappedF, in Windows-1252 and in the report's language. A watch's
 * lines are put together in UTF-8, in the program's language, and PrintLine alone decides their
 * final encoding and sends them to m_out. Keep the two apart when adding text: German letters are
 * written as escapes such as \xE4 on the first path and as UTF-8 on the second.
 */
#include "TextPrinter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/ProgramText.h"
#include "discovery/DeviceText.h"
#include "platform/text/Cp1252.h"
#include "report/Report.h"

namespace {

// A device's text for a report line (Windows-1252): as a report line shows it.
std::string Shown(const std::string& utf8) {
    return Utf8ToCp1252(ShownInLine(utf8.c_str()));
}

void ReportWebPages(const SearchResult& result) {
    if (result.pWeb == nullptr || result.pWeb->empty()) {
        return;
    }
    const bool bGerman = ReportInGerman();
    ReportF(bGerman ? "Webseiten der Ger\xE4te (TCP-Port 80):\r\n"
                    : "The devices' web pages (TCP port 80):\r\n");
    // Answers belong to devices by position; the double bound keeps the loop within the shorter
    // list.
    for (size_t i = 0; i < result.pWeb->size() && i < result.listed.size(); ++i) {
        const char* pszAnswer = nullptr;
        switch ((*result.pWeb)[i]) {
            case ws::TcpAnswer::Accepted:
                pszAnswer = bGerman ? "Webseite antwortet" : "web page answers";
                break;
            case ws::TcpAnswer::Refused:
                pszAnswer = bGerman ? "abgewiesen" : "refused";
                break;
            case ws::TcpAnswer::Timeout:
                // The 2 s is fixed text and does not follow the check's actual time limit.
                pszAnswer = bGerman ? "keine Antwort innerhalb von 2 s" : "no answer within 2 s";
                break;
            case ws::TcpAnswer::Unreachable:
                pszAnswer = bGerman ? "kein Weg" : "no route";
                break;
        }
        const Device device = DeviceOf(result.listed[i]);
        ReportF(bGerman ? "  %s an %s: %s\r\n" : "  %s at %s: %s\r\n",
                Shown(device.serialNumber).c_str(), Shown(device.ipv4Address).c_str(), pszAnswer);
    }
}

// "A1" or "A1 (Halle 3)", for the baseline's lines. A label is the user's text, which the
// report's Windows-1252 may not hold whole ("\xC5\x81\xC3\xB3d\xC5\xBA" shows "?\xF3d?"):
// bLabelCut is set then.
std::string Named(const Device& device, const std::string& label, bool& bLabelCut) {
    const std::string name = Utf8ToCp1252(SerialShown(device));
    const std::string shown = Utf8ToCp1252(label);
    // Converting to Windows-1252 and back gives the same label only if no character was lost. The
    // flag is never reset here, so one cut label among many is enough to keep it set.
    bLabelCut = bLabelCut || Cp1252ToUtf8(shown) != label;
    return label.empty() ? name : name + " (" + shown + ")";
}

// "firmware 1.0 -> 2.0, host name a -> b"
std::string ChangesText(const std::vector<FieldChange>& changes, const Device& now, bool bGerman) {
    std::string text;
    // pText is a pointer to a member of Device, so the same entry that names the field also reads
    // its present value from now; the former value comes from the change itself.
    for (const FieldChange& change : changes) {
        text += text.empty() ? "" : ", ";
        text += bGerman ? change.pField->pszChangeWordGerman : change.pField->pszChangeWord;
        text += " ";
        text += Shown(change.before);
        text += " -> ";
        text += Shown(now.*change.pField->pText);
    }
    return text;
}

void ReportBaseline(const SearchResult& result) {
    // Dereferenced unchecked: the caller makes sure there is a comparison.
    const BaselineComparison& comparison = *result.pBaseline;
    const bool bGerman = ReportInGerman();
    bool bLabelCut = false;
    for (size_t i = 0; i < result.listed.size(); ++i) {
        // comparison.listed runs parallel to result.listed, so it needs at least as many entries,
        // in the same order.
        const BaselineMatch& match = comparison.listed[i];
        if (match.status == BaselineStatus::Same) {
            continue;  // no line
        }
        const Device device = DeviceOf(result.listed[i]);
        // A device without a baseline entry gets an empty label, and Named then leaves out the
        // parentheses.
        const std::string name =
            Named(device, match.pBaseline != nullptr ? match.pBaseline->label : "", bLabelCut);
        const std::string changes = ChangesText(match.changes, device, bGerman);
        switch (match.status) {
            // Neither prints here: Same was skipped above, and missing devices have their own loop
            // below. They are named so that the switch covers each status.
            case BaselineStatus::Same:
            case BaselineStatus::Missing:
                break;
            case BaselineStatus::New:
                ReportWrappedF(bGerman ? "  neu: %s an %s\r\n" : "  new: %s at %s\r\n",
                               name.c_str(), Shown(device.ipv4Address).c_str());
                break;
            // Needs match.pBaseline, for the old address. Other changes follow after a semicolon:
            // "moved: A1 (Halle 3) from a to b; firmware 1.0 -> 2.0".
            case BaselineStatus::Moved:
                ReportWrappedF(bGerman ? "  umgezogen: %s von %s nach %s%s%s\r\n"
                                       : "  moved: %s from %s to %s%s%s\r\n",
                               name.c_str(), Shown(match.pBaseline->ipv4Address).c_str(),
                               Shown(device.ipv4Address).c_str(), changes.empty() ? "" : "; ",
                               changes.c_str());
                break;
            case BaselineStatus::Changed:
                ReportWrappedF(bGerman ? "  ge\xE4ndert: %s: %s\r\n" : "  changed: %s: %s\r\n",
                               name.c_str(), changes.c_str());
                break;
        }
    }
    for (const Device* pMissing : comparison.missing) {
        ReportWrappedF(bGerman ? "  fehlt: %s, zuletzt an %s\r\n" : "  missing: %s, last at %s\r\n",
                       Named(*pMissing, pMissing->label, bLabelCut).c_str(),
                       Shown(pMissing->ipv4Address).c_str());
    }
    const BaselineCounts counts = comparison.Counts();
    // The cast gives the variadic call exactly the type that %lu reads; a wider integer there
    // would be undefined behaviour.
    const auto count = [&](BaselineStatus status) {
        return static_cast<unsigned long>(counts[status]);
    };
    // Only the German verb depends on this: "1 fehlt", but "0 fehlen" and "2 fehlen".
    const bool bOneMissing = comparison.missing.size() == 1;
    ReportWrappedF(bGerman
                       ? (bOneMissing ? "Verglichen mit %s: %lu gleich, %lu neu, %lu umgezogen, "
                                        "%lu ge\xE4ndert, %lu fehlt.\r\n"
                                      : "Verglichen mit %s: %lu gleich, %lu neu, %lu umgezogen, "
                                        "%lu ge\xE4ndert, %lu fehlen.\r\n")
                       : "Against %s: %lu same, %lu new, %lu moved, %lu changed, %lu "
                         "missing.\r\n",
                   result.pszBaselineFile, count(BaselineStatus::Same), count(BaselineStatus::New),
                   count(BaselineStatus::Moved), count(BaselineStatus::Changed),
                   static_cast<unsigned long>(comparison.missing.size()));
    // Tested after both loops, since listed and missing devices alike can set it, and so the hint
    // appears once, however many labels were cut.
    if (bLabelCut) {
        // The literal is split after \xDF because a hex escape takes in every hex digit that
        // follows: the "e" of "erhalb" would become part of it.
        ReportWrappedF(bGerman ? "Bezeichnungen mit Zeichen au\xDF"
                                 "erhalb von Windows-1252 zeigt dieser Bericht mit \"?\"; "
                                 "--json und --csv geben sie vollst\xE4ndig wieder.\r\n"
                               : "Labels with characters outside Windows-1252 show \"?\" in this "
                                 "report; --json and --csv give them whole.\r\n");
    }
}

// The report's last line, its sum: "3 devices found in 3.92 s.", with a site "3 devices
// found at site Halle 3 in 3.92 s.".
void ReportSum(const SearchResult& result, const std::string& site) {
    const bool bGerman = ReportInGerman();
    const auto nDevices = static_cast<unsigned long>(result.listed.size());
    char szSeconds[32];
    std::snprintf(szSeconds, sizeof szSeconds, "%.2f", result.dSeconds);
    if (bGerman) {
        // German writes a decimal comma: 3.92 becomes 3,92.
        std::replace(szSeconds, szSeconds + std::strlen(szSeconds), '.', ',');
    }
    // Starts with its own blank when filled, because the formats put %s straight after the noun;
    // without a site no gap is left.
    std::string where;
    if (!site.empty()) {
        where = bGerman ? " am Standort " : " at site ";
        where += ShownInLine(Utf8ToCp1252(site).c_str());
    }
    ReportSeparator();
    // Zero takes the plural: "0 devices found in 3.92 s."
    ReportWrappedF(bGerman ? (nDevices == 1 ? "%lu Ger\xE4t%s gefunden in %s s.\r\n"
                                            : "%lu Ger\xE4te%s gefunden in %s s.\r\n")
                           : (nDevices == 1 ? "%lu device found%s in %s s.\r\n"
                                            : "%lu devices found%s in %s s.\r\n"),
                   nDevices, where.c_str(), szSeconds);
}

}  // namespace

// The sum comes last because it closes the report.
void TextPrinter::PrintSearch(const SearchResult& result) {
    ReportWebPages(result);
    if (result.pBaseline != nullptr) {
        ReportBaseline(result);
    }
    ReportSum(result, m_site);
}

namespace {

// The text line's word for an event: the JSON name, or in German "erschienen",
// "verschwunden", "umgezogen", "geändert".
const char* WatchEventWord(WatchEvent::Kind kind) {
    if (!ProgramInGerman()) {
        return WatchEventName(kind);
    }
    switch (kind) {
        case WatchEvent::Kind::Appeared:
            return "erschienen";
        case WatchEvent::Kind::Gone:
            return "verschwunden";
        case WatchEvent::Kind::Moved:
            return "umgezogen";
        case WatchEvent::Kind::Changed:
            break;
    }
    // Changed ends here, and so the function returns a word on every path. The umlaut is UTF-8, as
    // PrintLine expects.
    return "geändert";
}

// "S1 (Halle 3)": the serial number, and the baseline's label where it gives one.
std::string NamedInWatch(const Device& device) {
    // Stays in UTF-8, unlike Named, which converts for the report.
    std::string name = SerialShown(device);
    if (!device.label.empty()) {
        name += " (" + ShownInLine(device.label.c_str()) + ")";
    }
    return name;
}

}  // namespace

void TextPrinter::PrintWatchEvent(const std::string& time, const WatchEvent& event) {
    const Device& device = event.device;
    const bool bGerman = ProgramInGerman();
    const std::string address = ShownInLine(device.ipv4Address.c_str());
    // The head that all events share; each case adds its own end. With site A, a move reads: time,
    // then "[A] moved S1 (Halle 3) from a to b".
    std::string line =
        time + SiteTag() + " " + WatchEventWord(event.kind) + " " + NamedInWatch(device);
    switch (event.kind) {
        case WatchEvent::Kind::Appeared:
            line += bGerman ? " an " : " at ";
            line += address;
            line += " (";
            line += ShownInLine(device.model.c_str());
            line += bGerman ? ", Firmware " : ", firmware ";
            line += ShownInLine(device.firmwareVersion.c_str());
            line += ")";
            break;
        case WatchEvent::Kind::Gone:
            line += bGerman ? ", zuletzt an " : ", last at ";
            line += address;
            break;
        case WatchEvent::Kind::Moved:
            line += bGerman ? " von " : " from ";
            // The old address is taken from the first entry, so a Moved event must carry at least
            // one change, with the address in front.
            line += ShownInLine(event.previous[0].before.c_str());
            line += bGerman ? " nach " : " to ";
            line += address;
            break;
        case WatchEvent::Kind::Changed: {
            line += bGerman ? " an " : " at ";
            line += address;
            line += ":";
            // A blank before the first change and a comma before each later one: ": x 1 -> 2, y a
            // -> b".
            const char* pszSeparator = " ";
            for (const FieldChange& change : event.previous) {
                line += pszSeparator;
                // In English this is the field's pszName, where the report's lines use
                // pszChangeWord.
                line += bGerman ? change.pField->pszChangeWordGerman : change.pField->pszName;
                line += " ";
                line += ShownInLine(change.before.c_str());
                line += " -> ";
                line += ShownInLine((device.*change.pField->pText).c_str());
                pszSeparator = ", ";
            }
            break;
        }
    }
    PrintLine(line);
}

void TextPrinter::PrintWatchMessage(const std::string& time, const WatchMessage& message) {
    std::string line = time + SiteTag() + " ";
    if (message.kind == WatchMessage::Kind::Cleared) {
        line += ProgramText("cleared: ", "behoben: ");
    }
    // Null for a message that is not about one device; the text then follows the time and site
    // directly.
    if (message.pDevice != nullptr) {
        line += NamedInWatch(*message.pDevice) + ": ";
    }
    // The message text is in Windows-1252 and the rest of the line in UTF-8; converting it here
    // keeps the line in one encoding, or PrintLine would garble its umlauts.
    PrintLine(line + Cp1252ToUtf8(message.text));
}

// The blank in front belongs to the tag, so callers append it right after the time and an empty
// site leaves nothing behind.
std::string TextPrinter::SiteTag() const {
    return m_site.empty() ? std::string() : " [" + ShownInLine(m_site.c_str()) + "]";
}

void TextPrinter::PrintLine(const std::string& utf8) {
    // Lines end in a bare "\n" here, where the report's texts carry "\r\n".
    m_out((m_bUtf8 ? utf8 : Utf8ToCp1252(utf8)) + "\n");
}
