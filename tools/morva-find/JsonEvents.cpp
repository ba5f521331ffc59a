/*
 * Parses JSON text in a single forward pass and calls a JsonEvents method as each piece is
 * recognised, building no tree. Read alternates between Value, which goes down through opening
 * brackets to the first complete value, and a loop of its own that takes closing brackets up to
 * the next comma. Nesting is kept in m_inObject instead of in recursion, so deep input costs no
 * call stack. The parsing methods share the position m_nAt, and a false from one ends the whole
 * reading, either after SyntaxAt has filled the error or because an event returned false.
 */
#include "JsonEvents.h"

#include <vector>

#include "platform/text/Utf8.h"

namespace {

// Good for one Read, since the position and the open containers are not reset. It keeps references
// to the events and the error and a view of the text, so all three must outlive it.
class JsonParser {
public:
    JsonParser(std::string_view text, JsonEvents& events, JsonSyntaxError& error)
        : m_text(text), m_events(events), m_error(error) {}

    bool Read();

private:
    bool AtEnd() const { return m_nAt >= m_text.size(); }
    // Reads without a bounds check, so AtEnd must have been ruled out first.
    char Next() const { return m_text[m_nAt]; }

    void SkipSpace() {
        while (!AtEnd() && (Next() == ' ' || Next() == '\t' || Next() == '\n' || Next() == '\r')) {
            ++m_nAt;
        }
    }

    // The text stops being JSON at m_nAt.
    bool Unexpected(const char* pszExpected) { return SyntaxAt(m_nAt, pszExpected); }
    // Takes the place as an argument because an escape is judged after its bytes are read. The
    // result is false in every case, so a caller can return the call itself. Printable ASCII is
    // quoted as it is, other bytes in hex: 0xC3 gives "unexpected byte 0xC3".
    bool SyntaxAt(size_t nAt, const char* pszExpected) {
        m_error.nByte = nAt + 1;
        if (nAt >= m_text.size()) {
            m_error.why = "unexpected end of input";
        } else if (const auto c = static_cast<unsigned char>(m_text[nAt]); c >= 0x20 && c < 0x7F) {
            m_error.why = std::string("unexpected '") + static_cast<char>(c) + "'";
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            m_error.why = "unexpected byte 0x";
            m_error.why += kHex[c >> 4];
            m_error.why += kHex[c & 0xF];
        }
        m_error.why += "; expected ";
        m_error.why += pszExpected;
        return false;
    }

    bool Value();
    bool Member();
    bool Literal(std::string_view word);
    bool Number();
    bool String(std::string& out);
    bool Escape(std::string& out);
    bool Hex4(char32_t& value);

    std::string_view m_text;
    JsonEvents& m_events;
    JsonSyntaxError& m_error;
    size_t m_nAt = 0;
    std::vector<bool> m_inObject;  // the open containers, innermost last
    // Shared by keys and text values; String clears it first, so an event may have moved from it.
    std::string m_string;
};

// For {"a":[1,2]} Value opens both containers, reads the key and reports 1. The comma leads back
// to Value for 2, then the inner loop takes ] and }, finds no container open and requires the end
// of the text.
bool JsonParser::Read() {
    for (;;) {
        SkipSpace();
        if (!Value()) {
            return false;
        }
        // Closing brackets, each the end of a value of its own, up to a comma or the end.
        for (;;) {
            SkipSpace();
            if (m_inObject.empty()) {
                return AtEnd() || Unexpected("end of input");
            }
            const bool bObject = m_inObject.back();
            const char* pszExpected = bObject ? "',' or '}'" : "',' or ']'";
            if (AtEnd()) {
                return Unexpected(pszExpected);
            }
            if (Next() == ',') {
                ++m_nAt;
                break;
            }
            if (Next() != (bObject ? '}' : ']')) {
                return Unexpected(pszExpected);
            }
            ++m_nAt;
            m_inObject.pop_back();
            if (!(bObject ? m_events.EndObject() : m_events.EndArray())) {
                return false;
            }
        }
        // The comma was taken inside a container, so back() is valid. A trailing comma fails here
        // or in Value: {"a":1,} lacks a key, [1,] a value.
        if (m_inObject.back() && !Member()) {
            return false;
        }
    }
}

// An object member's key and its colon.
bool JsonParser::Member() {
    SkipSpace();
    if (AtEnd() || Next() != '"') {
        return Unexpected("a key in double quotes");
    }
    if (!String(m_string) || !m_events.Key(m_string)) {
        return false;
    }
    SkipSpace();
    if (AtEnd() || Next() != ':') {
        return Unexpected("':'");
    }
    ++m_nAt;
    SkipSpace();
    return true;
}

// One value, or the opening of an object or array and, for an object, its first key.
bool JsonParser::Value() {
    for (;;) {
        if (AtEnd()) {
            return Unexpected("a value");
        }
        const char c = Next();
        if (c == '{' || c == '[') {
            ++m_nAt;
            const bool bObject = c == '{';
            m_inObject.push_back(bObject);
            if (!(bObject ? m_events.StartObject() : m_events.StartArray())) {
                return false;
            }
            SkipSpace();
            if (!AtEnd() && Next() == (bObject ? '}' : ']')) {
                return true;  // empty: its end is read as the end of a value
            }
            if (bObject && !Member()) {
                return false;
            }
            // A container that is not empty goes on to its first element; white space before it is
            // already skipped, above or by Member.
            continue;
        }
        if (c == '"') {
            return String(m_string) && m_events.Text(m_string);
        }
        if (c == 'n') {
            return Literal("null") && m_events.Null();
        }
        if (c == 't' || c == 'f') {
            return Literal(c == 't' ? "true" : "false") && m_events.Other();
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            return Number() && m_events.Other();
        }
        return Unexpected("a value");
    }
}

// Fails at the first byte that differs, so nul] reports the ']'. What follows the word is left to
// Read, which refuses the x of truex.
bool JsonParser::Literal(std::string_view word) {
    for (const char c : word) {
        if (AtEnd() || Next() != c) {
            return Unexpected("a value");
        }
        ++m_nAt;
    }
    return true;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; its value is no reader's concern here.
bool JsonParser::Number() {
    const auto digits = [this]() {
        const size_t nStart = m_nAt;
        while (!AtEnd() && Next() >= '0' && Next() <= '9') {
            ++m_nAt;
        }
        return m_nAt - nStart;
    };
    if (Next() == '-') {
        ++m_nAt;
    }
    // A leading zero ends the integer part: in 01 the 1 stays unread, and Read refuses it as
    // neither a comma, a closing bracket nor the end.
    if (!AtEnd() && Next() == '0') {
        ++m_nAt;
    } else if (digits() == 0) {
        return Unexpected("a digit");
    }
    if (!AtEnd() && Next() == '.') {
        ++m_nAt;
        if (digits() == 0) {
            return Unexpected("a digit");
        }
    }
    if (!AtEnd() && (Next() == 'e' || Next() == 'E')) {
        ++m_nAt;
        if (!AtEnd() && (Next() == '+' || Next() == '-')) {
            ++m_nAt;
        }
        if (digits() == 0) {
            return Unexpected("a digit");
        }
    }
    return true;
}

// Expects m_nAt at the opening quote and leaves it after the closing one.
bool JsonParser::String(std::string& out) {
    out.clear();
    ++m_nAt;  // the opening quote
    for (;;) {
        if (AtEnd()) {
            return Unexpected("'\"'");
        }
        const auto c = static_cast<unsigned char>(Next());
        if (c == '"') {
            ++m_nAt;
            return true;
        }
        if (c == '\\') {
            if (!Escape(out)) {
                return false;
            }
            continue;
        }
        if (c < 0x20) {
            return Unexpected("a control character written as an escape");
        }
        // Copies whole UTF-8 sequences; a length of 0 marks bytes that do not form one, and the
        // reading ends there.
        const size_t nLength = Utf8SequenceLength(m_text, m_nAt);
        if (nLength == 0) {
            return Unexpected("UTF-8 text");
        }
        out.append(m_text.substr(m_nAt, nLength));
        m_nAt += nLength;
    }
}

bool JsonParser::Escape(std::string& out) {
    ++m_nAt;  // the backslash
    if (AtEnd()) {
        return Unexpected("an escape");
    }
    const char c = Next();
    ++m_nAt;
    switch (c) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            // The byte is already taken, so the error points one back.
            return SyntaxAt(m_nAt - 1, "an escape");
    }
    char32_t codePoint = 0;
    if (!Hex4(codePoint)) {
        return false;
    }
    if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
        return SyntaxAt(m_nAt - 6, "a high surrogate first");
    }
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
        // A high surrogate pairs with a low one in the next escape.
        char32_t low = 0;
        if (m_nAt + 1 >= m_text.size() || m_text[m_nAt] != '\\' || m_text[m_nAt + 1] != 'u') {
            return Unexpected("a low surrogate");
        }
        m_nAt += 2;
        if (!Hex4(low)) {
            return false;
        }
        if (low < 0xDC00 || low > 0xDFFF) {
            return SyntaxAt(m_nAt - 6, "a low surrogate");
        }
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, codePoint);
    return true;
}

// Takes exactly four digits, in upper or lower case, so the value is at most 0xFFFF: 00e9 gives 14
// * 16 + 9 = 233.
bool JsonParser::Hex4(char32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (AtEnd()) {
            return Unexpected("a hexadecimal digit");
        }
        const char c = Next();
        const int nDigit = c >= '0' && c <= '9'   ? c - '0'
                           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (nDigit < 0) {
            return Unexpected("a hexadecimal digit");
        }
        value = value * 16 + static_cast<char32_t>(nDigit);
        ++m_nAt;
    }
    return true;
}

}  // namespace

bool ReadJsonEvents(std::string_view text, JsonEvents& events, JsonSyntaxError& error) {
    // Cleared first, so that an error still empty after a false result means an event stopped the
    // reading.
    error = JsonSyntaxError();
    return JsonParser(text, events, error).Read();
}
