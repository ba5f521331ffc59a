// Fuzz target: what a session bus, or anything else that can write to its socket, sends
// the accessibility client. The input is the stream as it arrives; its first byte says
// in how many pieces. Read as the client reads it: the authentication's answer line,
// then whole messages, each parsed and searched for the accessibility status.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/access/bus/BusMessage.h"
#include "platform/access/bus/BusStream.h"

namespace {

void Check(bool bHolds) {
    if (!bHolds) {
        std::abort();
    }
}

// A message as the reader of one message takes it.
void Read(std::string_view bytes) {
    const auto message = platform::ParseMessage(bytes);
    if (!message) {
        return;
    }
    Check(platform::MessageLength(bytes).value_or(0) <= bytes.size());
    Check(platform::LeadingStrings(*message, 3).size() <= 3);
    platform::AccessibilityWanted(*message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    if (nSize == 0) {
        return 0;
    }
    const size_t nPiece = 1 + pData[0] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    Read(stream);  // the stream itself as one message

    platform::BusStream reader;
    bool bAccepted = false;
    for (size_t nAt = 0; nAt < stream.size(); nAt += nPiece) {
        reader.Append(stream.substr(nAt, nPiece));
        if (!bAccepted) {
            const auto answer = reader.TakeAnswer();
            if (answer == platform::BusStream::Answer::Refused) {
                return 0;
            }
            bAccepted = answer == platform::BusStream::Answer::Accepted;
            if (!bAccepted) {
                Check(reader.Pending() <= platform::BusStream::kLongestAuthLine + nPiece);
                continue;
            }
        }
        for (;;) {
            const size_t nBefore = reader.Pending();
            const auto message = reader.NextMessage();
            if (!message) {
                return 0;  // no D-Bus: the client gives up the connection
            }
            if (message->empty()) {
                break;
            }
            Check(message->size() >= 16 && message->size() <= nBefore);
            Check(reader.Pending() == nBefore - message->size());
            Read(*message);
        }
    }
    return 0;
}
