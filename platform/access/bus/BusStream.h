// What the session bus sends, as it arrives in pieces: first the one line that answers
// the authentication, then whole D-Bus messages. Bounded throughout, so that whatever
// writes to the bus's socket cannot make the reader hold memory or redo work: an answer
// line longer than kLongestAuthLine counts as a refusal, a message longer than
// MessageLength allows ends the stream, and each message is taken from the front by
// moving a mark, not by moving the bytes after it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class BusStream {
public:
    // The server's answer is a short line ("OK <guid>").
    static constexpr size_t kLongestAuthLine = 16 * 1024;

    enum class Answer { Pending, Accepted, Refused };

    void Append(std::string_view bytes);

    // The authentication's answer, taken once it is whole; Refused also for a line that
    // does not end within kLongestAuthLine.
    Answer TakeAnswer();

    // The next whole message after the answer, valid until the next Append; empty while
    // more bytes are needed; nullopt when the bytes are no D-Bus message (the connection
    // is then given up).
    std::optional<std::string_view> NextMessage();

    // Bytes received and not taken yet.
    size_t Pending() const { return m_received.size() - m_nTaken; }

private:
    std::string m_received;
    size_t m_nTaken = 0;       // bytes at the front already taken
    size_t m_nSearchedTo = 0;  // before the answer: how far no CR LF was found
};

}  // namespace platform
