/*
 * Writes D-Bus method calls as bytes and reads bus messages back into header fields and values.
 * MarshalCall fills a Writer and patches two lengths in once they are known. In the other
 * direction MessageLength finds where a message ends, ParseMessage walks its header fields with a
 * Reader, and LeadingStrings and AccessibilityWanted each read the still marshalled body with a
 * Reader of their own. Both classes count alignment from the start of their buffer, which also
 * holds for a body taken out alone, because a body begins at a multiple of 8.
 */
#include "platform/access/bus/BusMessage.h"

namespace platform {
namespace {

// The codes as they stand on the wire. ParseMessage switches on the raw byte, so a code it has no
// case for is read and dropped.
enum HeaderField : uint8_t {
    kPath = 1,
    kInterface = 2,
    kMember = 3,
    kReplySerial = 5,
    kDestination = 6,
    kSignature = 8,
};

// The status messages are a few hundred bytes; anything near this is no status, and
// waiting for it would only hold memory.
constexpr size_t kLongestMessage = 1 << 20;
// How deep types may nest (arrays, structs and variants together), as D-Bus allows.
constexpr int kDeepestType = 64;

// The end of the single complete type that begins at nAt of the signature, or npos when
// none begins there.
size_t CompleteTypeEnd(std::string_view signature, size_t nAt, int nDepth = 0) {
    // An nAt of npos ends here too, so a failed inner call can be passed on unchecked. The depth
    // limit bounds the recursion for a long run of 'a' or '('.
    if (nAt >= signature.size() || nDepth > kDeepestType) {
        return std::string_view::npos;
    }
    switch (signature[nAt]) {
        case 'y':
        case 'b':
        case 'n':
        case 'q':
        case 'i':
        case 'u':
        case 'x':
        case 't':
        case 'd':
        case 'h':
        case 's':
        case 'o':
        case 'g':
        case 'v':
            return nAt + 1;
        case 'a':
            return CompleteTypeEnd(signature, nAt + 1, nDepth + 1);
        case '(': {
            size_t nEnd = nAt + 1;
            // For "(su)" nEnd goes 1, 2, 3 and the result is 4. A bad member makes nEnd npos,
            // which ends the loop and fails the test below, as a missing ')' does. "()" leaves
            // nEnd at nAt + 1 and is refused: a struct needs a member.
            while (nEnd < signature.size() && signature[nEnd] != ')') {
                nEnd = CompleteTypeEnd(signature, nEnd, nDepth + 1);
            }
            return nEnd < signature.size() && nEnd > nAt + 1 ? nEnd + 1 : std::string_view::npos;
        }
        case '{': {
            // Exactly one key and one value: in "{sv}" the key ends at 2 and the value at 3, where
            // '}' must stand.
            const size_t nKeyEnd = CompleteTypeEnd(signature, nAt + 1, nDepth + 1);
            const size_t nValueEnd = CompleteTypeEnd(signature, nKeyEnd, nDepth + 1);
            return nValueEnd < signature.size() && signature[nValueEnd] == '}'
                       ? nValueEnd + 1
                       : std::string_view::npos;
        }
        default:
            return std::string_view::npos;
    }
}

// Refuses an empty signature and anything after the first type: "ss" ends at 1, not 2. Since npos
// never equals a size, malformed types fail as well.
bool IsOneCompleteType(std::string_view signature) {
    return CompleteTypeEnd(signature, 0) == signature.size();
}

// Where a value of the type begins: the boundary it is aligned to.
size_t AlignmentOf(char type) {
    switch (type) {
        case 'n':
        case 'q':
            return 2;
        case 'b':
        case 'i':
        case 'u':
        case 'h':
        case 's':
        case 'o':
        case 'a':
            return 4;
        case 'x':
        case 't':
        case 'd':
        case '(':
        case '{':
            return 8;
        default:
            return 1;  // y, g, v
    }
}

// Builds a message in little-endian order on any machine, since numbers are split by shifting.
// Padding is counted from the start of m_bytes, so one Writer has to hold the message from its
// first byte.
class Writer {
public:
    void Align(size_t nBoundary) {
        while (m_bytes.size() % nBoundary != 0) {
            m_bytes += '\0';
        }
    }
    void Byte(uint8_t value) { m_bytes += static_cast<char>(value); }
    void Uint32(uint32_t value) {
        Align(4);
        for (int i = 0; i < 4; ++i) {
            Byte(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    // The length leaves out the closing NUL: "abc" becomes 03 00 00 00, the three letters, then
    // 00.
    void String(std::string_view text) {
        Uint32(static_cast<uint32_t>(text.size()));
        m_bytes += text;
        Byte(0);
    }
    // The length is a single byte here and unaligned, so a signature must stay within 255
    // characters. For MarshalCall that means at most 255 string arguments.
    void Signature(std::string_view signature) {
        Byte(static_cast<uint8_t>(signature.size()));
        m_bytes += signature;
        Byte(0);
    }
    // One header field: a struct of its code and a variant.
    void Field(uint8_t nCode, char type, std::string_view value) {
        // Each struct in the field array starts at a multiple of 8. Code and one-letter signature
        // then take four bytes (code, 1, letter, 0), so a string's length follows without padding.
        Align(8);
        Byte(nCode);
        Signature(std::string_view(&type, 1));
        if (type == 'g') {
            Signature(value);
        } else {
            String(value);
        }
    }
    // Overwrites four bytes that must already be there; nothing is inserted, so later offsets and
    // their alignment stay as they were.
    void SetUint32At(size_t nOffset, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes[nOffset + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
        }
    }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

// Reads values one after another from bytes it does not own, which must outlive it. What it
// returns as strings are copies.
class Reader {
public:
    Reader(std::string_view bytes, bool bBigEndian, size_t nStart = 0)
        : m_bytes(bytes), m_bBigEndian(bBigEndian), m_nAt(nStart) {}

    // Rounds up: 13 with a boundary of 8 gives 20 / 8 * 8 = 16, while 16 stays. On false the mark
    // may lie past the end, so the size minus m_nAt may be computed only after an Align that
    // succeeded.
    bool Align(size_t nBoundary) {
        m_nAt = (m_nAt + nBoundary - 1) / nBoundary * nBoundary;
        return m_nAt <= m_bytes.size();
    }
    std::optional<uint8_t> Byte() {
        if (m_nAt >= m_bytes.size()) {
            return std::nullopt;
        }
        return static_cast<uint8_t>(m_bytes[m_nAt++]);
    }
    std::optional<uint32_t> Uint32() {
        if (!Align(4) || m_bytes.size() - m_nAt < 4) {
            return std::nullopt;
        }
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<uint8_t>(m_bytes[m_nAt + static_cast<size_t>(i)]);
            // Bytes 00 00 01 02 read as big-endian put 1 at shift 8 and 2 at shift 0, which gives
            // 258.
            value |= static_cast<uint32_t>(byte) << (8 * (m_bBigEndian ? 3 - i : i));
        }
        m_nAt += 4;
        return value;
    }
    std::optional<std::string> Text(size_t nLength) {
        if (m_bytes.size() - m_nAt < nLength + 1 || m_bytes[m_nAt + nLength] != '\0') {
            return std::nullopt;
        }
        std::string text(m_bytes.substr(m_nAt, nLength));
        m_nAt += nLength + 1;
        return text;
    }
    std::optional<std::string> String() {
        const auto nLength = Uint32();
        return nLength ? Text(*nLength) : std::nullopt;
    }
    std::optional<std::string> Signature() {
        const auto nLength = Byte();
        return nLength ? Text(*nLength) : std::nullopt;
    }
    // A value of a basic type, as text for strings; false for types not read here.
    bool Value(char type, std::string* pText, uint32_t* pNumber) {
        switch (type) {
            case 's':
            case 'o':
                return Assign(String(), pText);
            case 'g':
                return Assign(Signature(), pText);
            case 'u':
            case 'b':
                return Assign(Uint32(), pNumber);
            default:
                return false;
        }
    }
    // Steps over one value of a single complete type, with its alignment; false when the
    // bytes end first.
    bool Skip(std::string_view type, int nDepth = 0) {
        // The type must already have passed as one complete type: the cases below read type[1] and
        // cut off the closing bracket without looking.
        if (type.empty() || nDepth > kDeepestType || !Align(AlignmentOf(type[0]))) {
            return false;
        }
        switch (type[0]) {
            case 'a': {
                // The length counts the elements' bytes, which begin at the element's
                // alignment even when there are none.
                const auto nLength = Uint32();
                // The padding before the first element is not part of the length: with an a{sv}
                // whose length stands at 0, the elements begin at 8, not 4. They are stepped over
                // as one block, unread.
                if (!nLength || !Align(AlignmentOf(type[1])) || m_bytes.size() - m_nAt < *nLength) {
                    return false;
                }
                m_nAt += *nLength;
                return true;
            }
            case '(':
            case '{': {
                const std::string_view members = type.substr(1, type.size() - 2);
                for (size_t nAt = 0; nAt < members.size();) {
                    const size_t nEnd = CompleteTypeEnd(members, nAt);
                    if (!Skip(members.substr(nAt, nEnd - nAt), nDepth + 1)) {
                        return false;
                    }
                    nAt = nEnd;
                }
                return true;
            }
            case 'v': {
                const auto inner = Signature();
                // The inner signature comes from the message itself, so it is checked before use,
                // and nDepth is carried on so that variants within variants cannot recurse without
                // limit.
                return inner && IsOneCompleteType(*inner) && Skip(*inner, nDepth + 1);
            }
            case 's':
            case 'o':
                return String().has_value();
            case 'g':
                return Signature().has_value();
            default:
                // The types left have a fixed size equal to their alignment: 1 for y, 2 for n and
                // q, 4 for b, i, u and h, 8 for x, t and d.
                return Advance(AlignmentOf(type[0]));
        }
    }
    size_t At() const { return m_nAt; }

private:
    bool Advance(size_t nBytes) {
        if (m_bytes.size() - m_nAt < nBytes) {
            return false;
        }
        m_nAt += nBytes;
        return true;
    }

    template <class T>
    static bool Assign(std::optional<T> value, T* pTarget) {
        if (!value) {
            return false;
        }
        *pTarget = *value;
        return true;
    }

    std::string_view m_bytes;
    bool m_bBigEndian;
    size_t m_nAt;
};

// Needs at least one byte; both callers come here only once the 16 bytes of the fixed header are
// known to be there.
bool IsBigEndian(std::string_view bytes) {
    return bytes[0] == 'B';
}

}  // namespace

std::string MarshalCall(const BusCall& call, uint32_t nSerial) {
    Writer message;
    message.Byte('l');
    message.Byte(static_cast<uint8_t>(BusMessageType::MethodCall));
    // Flag 2 asks the bus not to start the destination's service for the sake of this call.
    message.Byte(call.bNoAutoStart ? 2 : 0);
    message.Byte(1);    // protocol version
    message.Uint32(0);  // the body's length, set below
    message.Uint32(nSerial);
    message.Uint32(0);  // the fields' length, set below
    const size_t nFieldsStart = message.Bytes().size();
    message.Field(kPath, 'o', call.path);
    message.Field(kInterface, 's', call.interface);
    message.Field(kMember, 's', call.member);
    message.Field(kDestination, 's', call.destination);
    if (!call.stringArguments.empty()) {
        message.Field(kSignature, 'g', std::string(call.stringArguments.size(), 's'));
    }
    // Has to come before the padding: the fields' length does not count the bytes that align the
    // body. Offset 12 is the last number of the 16-byte fixed header, offset 4 the body's length.
    message.SetUint32At(12, static_cast<uint32_t>(message.Bytes().size() - nFieldsStart));
    message.Align(8);
    const size_t nBodyStart = message.Bytes().size();
    for (const std::string& argument : call.stringArguments) {
        message.String(argument);
    }
    message.SetUint32At(4, static_cast<uint32_t>(message.Bytes().size() - nBodyStart));
    return message.Bytes();
}

std::optional<size_t> MessageLength(std::string_view bytes) {
    if (bytes.size() < 16) {
        return 0;
    }
    if ((bytes[0] != 'l' && bytes[0] != 'B') || bytes[3] != 1) {
        return std::nullopt;
    }
    Reader reader(bytes, IsBigEndian(bytes), 4);
    // The three reads cannot fail: 16 bytes are present and offset 4 is aligned.
    const uint32_t nBody = *reader.Uint32();
    reader.Uint32();  // serial
    const uint32_t nFields = *reader.Uint32();
    // Both lengths are bounded before they are added, so a huge number from the wire neither wraps
    // the sum nor makes the caller collect bytes for it.
    if (nFields > kLongestMessage || nBody > kLongestMessage) {
        return std::nullopt;
    }
    // The fields are padded to a multiple of 8 and the body is not: 45 bytes of fields and 10 of
    // body give (16 + 45 + 7) / 8 * 8 + 10 = 74.
    const size_t nLength = (16 + static_cast<size_t>(nFields) + 7) / 8 * 8 + nBody;
    return bytes.size() >= nLength ? nLength : 0;
}

std::optional<BusMessage> ParseMessage(std::string_view bytes) {
    const auto nLength = MessageLength(bytes);
    if (!nLength || *nLength == 0) {
        return std::nullopt;
    }
    BusMessage message;
    message.bBigEndian = IsBigEndian(bytes);
    message.type = static_cast<BusMessageType>(bytes[1]);
    Reader reader(bytes.substr(0, *nLength), message.bBigEndian, 4);
    const uint32_t nBody = *reader.Uint32();
    reader.Uint32();
    const size_t nFieldsEnd = 16 + *reader.Uint32();
    while (reader.Align(8) && reader.At() < nFieldsEnd) {
        const auto nCode = reader.Byte();
        const auto type = reader.Signature();
        std::string text;
        uint32_t nNumber = 0;
        if (!nCode || !type || !IsOneCompleteType(*type)) {
            return std::nullopt;
        }
        const bool bRead = type->size() == 1 && reader.Value((*type)[0], &text, &nNumber);
        // For a type Value does not read, it returns false without moving the reader, so Skip
        // starts at the value itself. The field then leaves text empty and nNumber 0.
        if (!bRead && !reader.Skip(*type)) {
            return std::nullopt;
        }
        switch (*nCode) {
            case kInterface:
                message.interface = text;
                break;
            case kMember:
                message.member = text;
                break;
            case kReplySerial:
                message.nReplySerial = nNumber;
                break;
            case kSignature:
                message.signature = text;
                break;
            default:
                break;
        }
    }
    // The body is the message's last nBody bytes, whatever padding precedes it. It is copied, so
    // the result outlives the caller's buffer.
    message.body = std::string(bytes.substr(*nLength - nBody, nBody));
    return message;
}

std::vector<std::string> LeadingStrings(const BusMessage& message, size_t nCount) {
    std::vector<std::string> strings;
    Reader reader(message.body, message.bBigEndian);
    // Stops at the first argument that is no string or cannot be read, so callers must check how
    // many came back.
    for (size_t i = 0; i < nCount && i < message.signature.size() && message.signature[i] == 's';
         ++i) {
        auto text = reader.String();
        if (!text) {
            break;
        }
        strings.push_back(std::move(*text));
    }
    return strings;
}

std::optional<bool> AccessibilityWanted(const BusMessage& message) {
    Reader reader(message.body, message.bBigEndian);
    if (message.signature == "sa{sv}as") {
        reader.String();  // the interface
    } else if (message.signature != "a{sv}") {
        return std::nullopt;
    }
    const auto nArray = reader.Uint32();
    if (!nArray || !reader.Align(8)) {
        return std::nullopt;
    }
    // The length counts from the first entry, after the alignment. Without this end the loop would
    // run on into the "as" that follows the properties in a PropertiesChanged body.
    const size_t nEnd = reader.At() + *nArray;
    std::optional<bool> wanted;
    while (reader.Align(8) && reader.At() < nEnd) {
        const auto key = reader.String();
        const auto type = reader.Signature();
        if (!key || !type || !IsOneCompleteType(*type)) {
            break;  // no property: the rest cannot be read
        }
        if ((*key == "IsEnabled" || *key == "ScreenReaderEnabled") && *type == "b") {
            const auto nValue = reader.Uint32();
            if (!nValue) {
                break;
            }
            // One true property is enough, in either order: false then true gives true, and so
            // does true then false. The result stays nullopt until one of the two has been read.
            wanted = wanted.value_or(false) || *nValue != 0;
        } else if (!reader.Skip(*type)) {
            break;
        }
    }
    return wanted;
}

}  // namespace platform
