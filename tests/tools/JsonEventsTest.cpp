/*
 * Checks ReadJsonEvents, which walks a JSON text and calls a JsonEvents reader for each value, key
 * and bracket. Recorder writes these calls down as one line, so order and nesting can be compared
 * as a string. The tests cover accepted texts, the position and wording of syntax errors, and a
 * reader that stops early. The last one alters valid texts at random and demands the same verdict
 * as nlohmann::json.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

#include "JsonEvents.h"

namespace {

// The events as a line of their own: "{ k:a [ t:x n o ] }".
class Recorder : public JsonEvents {
public:
    std::string events;
    bool Null() override { return Add("n"); }
    // Numbers, true and false all arrive here without their value, so the recorded line cannot
    // tell them apart.
    bool Other() override { return Add("o"); }
    bool Text(std::string& text) override { return Add("t:", text); }
    bool Key(std::string& name) override { return Add("k:", name); }
    bool StartObject() override { return Add("{"); }
    bool EndObject() override { return Add("}"); }
    bool StartArray() override { return Add("["); }
    bool EndArray() override { return Add("]"); }

private:
    bool Add(const char* pszEvent, const std::string& text = {}) {
        if (!events.empty()) {
            events += ' ';
        }
        events += pszEvent;
        events += text;
        // True tells the parser to go on.
        return true;
    }
};

TEST(ReadJsonEvents, GivesEveryValueInItsOrder) {
    const struct {
        const char* pszText;
        const char* pszEvents;
    } cases[] = {
        {"null", "n"},
        {" \t\r\n[ ] ", "[ ]"},
        {R"({"a":[1,-0.5e+3,true,false,null,"x"],"b":{}})", "{ k:a [ o o o o n t:x ] k:b { } }"},
        {R"(["\"\\\/\b\f\n\r\t"])", "[ t:\"\\/\b\f\n\r\t ]"},
        {R"(["\u00e4\u20AC\ud83d\ude00"])", "[ t:\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80 ]"},
        {"[\"B\xC3\xBCro\"]", "[ t:B\xC3\xBCro ]"},
        {"[[[[]]]]", "[ [ [ [ ] ] ] ]"},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        JsonSyntaxError error;
        EXPECT_TRUE(ReadJsonEvents(c.pszText, recorder, error)) << c.pszText << ": " << error.why;
        EXPECT_EQ(recorder.events, c.pszEvents) << c.pszText;
    }
}

TEST(ReadJsonEvents, SaysWhereAndWhyATextIsNoJson) {
    // Bytes count from 1, and an unexpected end lies one past the last: the 6 bytes of ["open give
    // 7. A low surrogate with no high one before it is reported at the backslash of its escape,
    // byte 3, not at its digits.
    const struct {
        const char* pszText;
        size_t nByte;
        const char* pszWhy;
    } cases[] = {
        {"", 1, "unexpected end of input; expected a value"},
        {"[1,]", 4, "unexpected ']'; expected a value"},
        {R"({"a":1,})", 8, "unexpected '}'; expected a key in double quotes"},
        {R"({"a" 1})", 6, "unexpected '1'; expected ':'"},
        {"[1 2]", 4, "unexpected '2'; expected ',' or ']'"},
        {"{} {}", 4, "unexpected '{'; expected end of input"},
        {"[01]", 3, "unexpected '1'; expected ',' or ']'"},
        {"[1.]", 4, "unexpected ']'; expected a digit"},
        {"[tru]", 5, "unexpected ']'; expected a value"},
        {"[\"a\nb\"]", 4,
         "unexpected byte 0x0A; expected a control character written as an escape"},
        {"[\"\xC0\x80\"]", 3, "unexpected byte 0xC0; expected UTF-8 text"},
        {R"(["\x"])", 4, "unexpected 'x'; expected an escape"},
        {R"(["\ud800"])", 9, "unexpected '\"'; expected a low surrogate"},
        {R"(["\udc00"])", 3, "unexpected '\\'; expected a high surrogate first"},
        {R"(["\u12G4"])", 7, "unexpected 'G'; expected a hexadecimal digit"},
        {R"(["open)", 7, "unexpected end of input; expected '\"'"},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        JsonSyntaxError error;
        EXPECT_FALSE(ReadJsonEvents(c.pszText, recorder, error)) << c.pszText;
        EXPECT_EQ(error.nByte, c.nByte) << c.pszText;
        EXPECT_EQ(error.why, c.pszWhy) << c.pszText;
    }
}

TEST(ReadJsonEvents, StopsWhereItsReaderSays) {
    // Key returns false without recording, so the line ends at "{". The empty reason is what tells
    // a reader's stop from a syntax error, as both return false.
    struct StopAtKey : Recorder {
        bool Key(std::string&) override { return false; }
    } reader;
    JsonSyntaxError error;
    EXPECT_FALSE(ReadJsonEvents(R"([1,{"a":2}])", reader, error));
    EXPECT_EQ(reader.events, "[ o {");
    EXPECT_TRUE(error.why.empty());
}

// Against a reference parser, on texts near JSON: each byte changed, left out or doubled
// at random in texts that are, many times over. Both take the same texts, and refuse the
// same.
TEST(ReadJsonEvents, TakesWhatAReferenceParserTakes) {
    const std::string seeds[] = {
        R"({"devices":[{"serial_number":"A1","label":"Halle \u00e4"},{"x":[1,2.5e-3,null]}]})",
        "[true,false,null,-0,\"\xE2\x82\xAC\\ud83d\\ude00\",{}]",
        " { \"a\" : [ { } , [ ] ] } ",
    };
    // Mostly bytes that mean something in JSON, so that many edits stay close to valid, with lead
    // and continuation bytes of UTF-8 to make broken sequences.
    const char kBytes[] =
        "{}[]:,\"\\/u0123456789abcdefABCDEF.eE+-tnrl \t\n\xC3\xA4\xED\xF4\x80\xBF";
    // The fixed seed makes a failure repeatable: the standard lays down this generator's sequence,
    // and plain % is used below because the library's distributions may differ between platforms.
    std::mt19937 random(46);
    int nAccepted = 0;
    for (const std::string& seed : seeds) {
        for (int n = 0; n < 4000; ++n) {
            std::string text = seed;
            for (int nEdit = 1 + static_cast<int>(random() % 3); nEdit > 0; --nEdit) {
                const size_t nAt = random() % text.size();
                // The - 1 leaves out the array's closing NUL.
                const char c = kBytes[random() % (sizeof kBytes - 1)];
                switch (random() % 3) {
                    case 0:
                        text[nAt] = c;
                        break;
                    case 1:
                        text.erase(nAt, 1);
                        break;
                    default:
                        text.insert(text.begin() + static_cast<std::ptrdiff_t>(nAt), c);
                        break;
                }
                // The next edit divides by text.size(), which must not be zero.
                if (text.empty()) {
                    text.push_back('x');
                }
            }
            Recorder recorder;
            JsonSyntaxError error;
            const bool bOurs = ReadJsonEvents(text, recorder, error);
            ASSERT_EQ(bOurs, nlohmann::json::accept(text)) << text << ": " << error.why;
            nAccepted += bOurs ? 1 : 0;
        }
    }
    // Enough of both kinds to mean something.
    EXPECT_GT(nAccepted, 500);
    EXPECT_LT(nAccepted, 11000);
}

}  // namespace
