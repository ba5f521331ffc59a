/*
 * Turns a device's one-line text description into a SimDevice with its reply bytes ready to send,
 * and makes such bytes printable again. ParseSimDevice drives the work: the text is split into raw
 * pairs, each value is unescaped, and number keys and other keys are gathered in a DeviceSpec.
 * Only when all keys are read is the reply built, then altered by the faults, sized and checked
 * against the UDP limit, so the order of different keys in the text does not matter. The first
 * error ends the parse with a message and no device.
 */
#include "SimDevice.h"

#include <cstdio>

#include <arpa/inet.h>

#include <charconv>
#include <map>
#include <vector>

// Written by hand beside the code it describes: a new key, fault name or default must be changed
// here as well as in TakeNumberKey, TakeKey, ApplyFault or DeviceSpec.
const char kSimDeviceHelp[] =
    "Device keys (DEVICE is blank-separated key=value pairs; quote values with blanks):\n"
    "  reply=TEXT        the whole reply; escapes \\r \\n \\t \\\\ \\\" \\0 \\xHH\n"
    "  manufacturer=, product=, model=, serial=, host=, firmware=, extra=\n"
    "                    the reply's fields, when reply= is not given\n"
    "                    (defaults QAX, morva, ML-8; empty fields stay as ,,)\n"
    "  delay=MS          wait before answering (0)\n"
    "  repeat=N          answer N times (1), interval=MS apart (0)\n"
    "  ports=N           answer from N other source ports, one answer each (0: from the\n"
    "                    listening port)\n"
    "  drop=PERCENT      lose this share of the requests at random (0)\n"
    "  size=N            pad the reply with 'x' to N bytes\n"
    "  fault=F[,F...]    oversize (a 1500-byte datagram), lowercase, two-fields,\n"
    "                    empty-fields (serial left out), crlf, 8bit\n"
    "  flood=RATE        after each request send RATE junk datagrams a second to the\n"
    "                    asker, for flood-ms=MS (1000)\n"
    "  address=A.B.C.D   the device's own address, one of the host's: a request sent to\n"
    "                    an address (not a broadcast) is answered only by the device\n"
    "                    whose address it is, and a device answers from its address\n"
    "  web=on|refuse|drop  its web page on TCP port 80 of its address: on serves a page\n"
    "                    naming the device (HTTP/1.0), refuse has no server (the default),\n"
    "                    drop takes no connection (attempts go unanswered)\n"
    "  from=MS until=MS  on the network only from MS after the simulator started (0)\n"
    "                    until MS (0: to the end): requests outside go unheard\n";

namespace {

// The largest IPv4 packet, 65535 bytes, less 20 for the IP header and 8 for the UDP header. It
// bounds size= and the finished reply.
constexpr int kMaxUdpPayload = 65507;

// Gives -1 for anything but a hex digit; Unescape uses the same -1 for a digit missing at the end
// of the text.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits "a=1 b=\"x y\"" into pairs; quotes group, backslashes are kept for Unescape.
bool SplitPairs(std::string_view spec, std::vector<std::pair<std::string, std::string>>& pairs,
                std::string& error) {
    size_t i = 0;
    while (i < spec.size()) {
        while (i < spec.size() && (spec[i] == ' ' || spec[i] == '\t'))
            ++i;
        if (i == spec.size())
            break;
        // The key is all that stands before the next '=', blanks included: "foo delay=5" gives the
        // key "foo delay", which is later refused as unknown.
        const size_t nEquals = spec.find('=', i);
        if (nEquals == std::string_view::npos) {
            error = "expected key=value at '" + std::string(spec.substr(i)) + "'";
            return false;
        }
        std::string key(spec.substr(i, nEquals - i));
        std::string value;
        i = nEquals + 1;
        bool bQuoted = false;
        for (; i < spec.size(); ++i) {
            const char c = spec[i];
            // Quotes may open and close anywhere in a value and are not kept themselves: a"b c"d
            // becomes ab cd.
            if (c == '"') {
                bQuoted = !bQuoted;
            } else if (c == '\\' && i + 1 < spec.size()) {
                value += c;
                value += spec[++i];
            } else if (!bQuoted && (c == ' ' || c == '\t')) {
                break;
            } else {
                value += c;
            }
        }
        if (bQuoted) {
            error = "unterminated quote in value of '" + key + "'";
            return false;
        }
        // Values may be empty, and a key given twice stays twice, in order. For most keys the
        // later value then replaces the earlier, while fault= adds to its list.
        pairs.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

bool ParseNumber(const std::string& text, int nMax, int& nValue) {
    // The whole text must be the number: from_chars stops at the "m" of "5ms", which the pEnd test
    // catches, and it reports empty or overflowing text in ec. nValue may already be overwritten
    // when this returns false, so the caller must give up the spec.
    const auto [pEnd, ec] = std::from_chars(text.data(), text.data() + text.size(), nValue);
    return ec == std::errc() && pEnd == text.data() + text.size() && nValue >= 0 && nValue <= nMax;
}

std::string BuildReply(const std::map<std::string, std::string>& fields) {
    static const char* const kOrder[] = {"manufacturer", "product",  "model", "serial",
                                         "host",         "firmware", "extra"};
    std::vector<std::string> values;
    for (const char* pszKey : kOrder) {
        const auto it = fields.find(pszKey);
        values.push_back(it != fields.end() ? it->second : "");
    }
    // Only trailing empty fields go. With host=h and no serial the reply is "QAX,morva,ML-8,,h";
    // with neither it is "QAX,morva,ML-8".
    while (!values.empty() && values.back().empty())
        values.pop_back();
    std::string reply;
    for (size_t i = 0; i < values.size(); ++i) {
        reply += (i == 0 ? "" : ",") + values[i];
    }
    return reply;
}

// Alters the reply in place and returns false only for an unknown name. Several faults apply in
// the order given: "oversize,crlf" makes 1502 bytes, the line end coming after the 1500.
bool ApplyFault(const std::string& fault, std::string& reply) {
    if (fault == "oversize") {
        reply.resize(1500, 'x');
    } else if (fault == "lowercase") {
        for (char& c : reply)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (fault == "two-fields") {
        // "QAX,morva,ML-8" has commas at 3 and 9, so the first 9 characters stay. With fewer than
        // two commas the search gives npos and substr keeps the whole reply.
        const size_t nSecondComma = reply.find(',', reply.find(',') + 1);
        reply = reply.substr(0, nSecondComma);
    } else if (fault == "empty-fields") {
        // The serial number left out: its place stays as a run of commas.
        size_t nComma = 0;
        // Looks for the third comma, after which the serial number starts. The first search begins
        // at 0 itself, so that an empty first field counts; the later ones begin one past the
        // comma just found. With fewer than three commas the reply stays as it is.
        for (int i = 0; i < 3 && nComma != std::string::npos; ++i) {
            nComma = reply.find(',', nComma + (i == 0 ? 0 : 1));
        }
        if (nComma != std::string::npos) {
            const size_t nNext = reply.find(',', nComma + 1);
            // In "QAX,morva,ML-8,123,h" the commas around the serial are at 14 and 18, so 18 - 14
            // - 1 = 3 characters go and "QAX,morva,ML-8,,h" is left.
            reply.erase(nComma + 1,
                        nNext == std::string::npos ? std::string::npos : nNext - nComma - 1);
        }
    } else if (fault == "crlf") {
        reply += "\r\n";
    } else if (fault == "8bit") {
        reply += "\xE4\xF6\xFC\xDF\x80\xFF";
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Returns nothing for a lone backslash at the end, an unknown escape, or \x without two hex
// digits. The result may hold zero bytes, so its length counts, not a terminator.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '0':
                // A single zero byte, not an octal escape: \012 gives a zero byte and then the
                // text "12".
                out += '\0';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'x': {
                const int nHigh = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
                const int nLow = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
                if (nHigh < 0 || nLow < 0)
                    return std::nullopt;
                // Exactly two digits are taken: \x414 gives 4 * 16 + 1 = 65, an "A", followed by
                // the character "4".
                out += static_cast<char>(nHigh * 16 + nLow);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

namespace {

// A device's keys as they are read, before its reply is built.
struct DeviceSpec {
    SimDevice device;
    std::map<std::string, std::string> fields = {
        {"manufacturer", "QAX"}, {"product", "morva"}, {"model", "ML-8"}};
    // Set as soon as reply= is given, even with an empty value, and then used instead of the
    // fields.
    std::optional<std::string> reply;
    // Held back until the reply exists, since fault= may come before the keys that make it up.
    std::vector<std::string> faults;
    int nSize = 0;
};

// A key whose value is a number: true when it is one (error says what is wrong with its
// value when not taken).
bool TakeNumberKey(const std::string& key, const std::string& value, DeviceSpec& spec, bool& bTaken,
                   std::string& error) {
    struct NumberKey {
        const char* pszKey;
        int* pnValue;
        int nMax;
    };
    SimDevice& device = spec.device;
    // Each row points into the spec, so ParseNumber writes straight to the device. The largest
    // value is also the one the error message names; 86400000 ms is 24 hours.
    const NumberKey numberKeys[] = {
        {"delay", &device.nDelayMs, 600000},       {"repeat", &device.nRepeat, 1000},
        {"interval", &device.nIntervalMs, 600000}, {"ports", &device.nSourcePorts, 64},
        {"drop", &device.nDropPercent, 100},       {"size", &spec.nSize, kMaxUdpPayload},
        {"flood", &device.nFloodRate, 1000000},    {"flood-ms", &device.nFloodMs, 600000},
        {"from", &device.nFromMs, 86400000},       {"until", &device.nUntilMs, 86400000}};
    bTaken = false;
    for (const NumberKey& numberKey : numberKeys) {
        if (key == numberKey.pszKey) {
            // Set before the value is parsed: a known key with a bad number is still taken, and
            // its error stands.
            bTaken = true;
            if (!ParseNumber(value, numberKey.nMax, *numberKey.pnValue)) {
                error = "'" + key + "' wants a number from 0 to " + std::to_string(numberKey.nMax);
                return false;
            }
        }
    }
    return true;
}

// Any other key.
bool TakeKey(const std::string& key, const std::string& value, DeviceSpec& spec,
             std::string& error) {
    if (key == "reply") {
        spec.reply = value;
    } else if (key == "address") {
        in_addr address{};
        if (inet_pton(AF_INET, value.c_str(), &address) != 1 || address.s_addr == 0) {
            error = "'address' wants an IPv4 address such as 10.77.9.11";
            return false;
        }
        spec.device.nAddress = address.s_addr;
    } else if (key == "web") {
        if (value == "on") {
            spec.device.web = SimDevice::WebPage::On;
        } else if (value == "drop") {
            spec.device.web = SimDevice::WebPage::Drop;
        } else if (value == "refuse") {
            spec.device.web = SimDevice::WebPage::None;
        } else {
            error = "'web' wants on, refuse or drop";
            return false;
        }
    } else if (key == "fault") {
        size_t nStart = 0;
        // The <= lets an empty last piece through: "crlf," gives "crlf" and "", and ApplyFault
        // then refuses the empty name instead of it being passed over.
        while (nStart <= value.size()) {
            const size_t nComma = value.find(',', nStart);
            spec.faults.push_back(value.substr(nStart, nComma - nStart));
            if (nComma == std::string::npos)
                break;
            nStart = nComma + 1;
        }
    } else if (spec.fields.count(key) != 0 || key == "serial" || key == "host" ||
               key == "firmware" || key == "extra") {
        // Manufacturer, product and model are found in the map by their defaults; the other four
        // must be named in the condition, as they enter the map only here.
        spec.fields[key] = value;
    } else {
        error = "unknown key '" + key + "'";
        return false;
    }
    return true;
}

}  // namespace

std::optional<SimDevice> ParseSimDevice(std::string_view text, std::string& error) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!SplitPairs(text, pairs, error))
        return std::nullopt;

    DeviceSpec spec;
    SimDevice& device = spec.device;
    // Set before the keys are read, so that flood-ms= can replace it.
    device.nFloodMs = 1000;
    for (auto& [key, rawValue] : pairs) {
        // Unescaping waits until the pairs are split; done earlier, an escaped quote would look
        // like a grouping one to SplitPairs.
        const std::optional<std::string> value = Unescape(rawValue);
        if (!value) {
            error = "bad escape in value of '" + key + "'";
            return std::nullopt;
        }
        bool bNumber = false;
        // TakeKey is asked only when the key is no number key. A number key with a bad value stops
        // at the first half, so its message is not replaced by "unknown key".
        if (!TakeNumberKey(key, *value, spec, bNumber, error) ||
            (!bNumber && !TakeKey(key, *value, spec, error))) {
            return std::nullopt;
        }
    }
    device.reply = spec.reply ? *spec.reply : BuildReply(spec.fields);
    // A reply given whole is not searched for a serial number, so the device then has none on
    // record.
    device.serialNumber = spec.reply ? "" : spec.fields["serial"];
    for (const std::string& fault : spec.faults) {
        if (!ApplyFault(fault, device.reply)) {
            error = "unknown fault '" + fault + "'";
            return std::nullopt;
        }
    }
    // 0 for until means no end and passes with any from. Otherwise the span must not be empty:
    // from=5000 until=5000 is refused.
    if (device.nUntilMs != 0 && device.nUntilMs <= device.nFromMs) {
        error = "'until' must come after 'from'";
        return std::nullopt;
    }
    // Comes after the faults, so size= decides the final length whatever they added.
    if (spec.nSize > 0)
        device.reply.resize(static_cast<size_t>(spec.nSize), 'x');
    // Refused here, not when the first request comes: a UDP datagram over IPv4 holds at
    // most 65507 bytes.
    if (device.reply.size() > static_cast<size_t>(kMaxUdpPayload)) {
        // A size= value is within the limit already, so only a long reply= or long fields, with
        // what the faults add, can end here.
        error = "the reply would be " + std::to_string(device.reply.size()) +
                " bytes; a UDP datagram holds at most " + std::to_string(kMaxUdpPayload);
        return std::nullopt;
    }
    return device;
}

// Gives one line of printable ASCII that Unescape turns back into the same bytes. Quotes are left
// bare, so the result is not ready to stand as a value in a device's text.
std::string Escape(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative, and %02X would print them
        // with leading FFs that do not fit szEscape.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7F) {
            char szEscape[5];
            std::snprintf(szEscape, sizeof szEscape, "\\x%02X", byte);
            shown += szEscape;
        } else {
            shown += c;
        }
    }
    return shown;
}
