// JSON text (RFC 8259) read as a stream of events while it is parsed, so that a reader
// keeps only what it wants of a document of any size. Strict: UTF-8 throughout, no
// trailing commas, one value and nothing after it but white space.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the text holds, in its order. Each returns false to stop the reading (a fault the
// reader found itself); a text may be moved from.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual bool Null() = 0;
    virtual bool Other() = 0;  // true, false or a number
    virtual bool Text(std::string& text) = 0;
    virtual bool Key(std::string& name) = 0;
    virtual bool StartObject() = 0;
    virtual bool EndObject() = 0;
    virtual bool StartArray() = 0;
    virtual bool EndArray() = 0;
};

// Where a text stopped being JSON: the byte there, counted from 1 (one past the end when
// it ends too soon), and why ("unexpected ']'; expected a value").
struct JsonSyntaxError {
    size_t nByte = 0;
    std::string why;
};

// Reads the text to its end; false when an event stopped it or the text is no JSON (then
// the error says where and why; else it is left empty).
bool ReadJsonEvents(std::string_view text, JsonEvents& events, JsonSyntaxError& error);
