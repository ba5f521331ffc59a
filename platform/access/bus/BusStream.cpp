#include "platform/access/bus/BusStream.h"

#include <algorithm>

#include "platform/access/bus/BusMessage.h"

namespace platform {

void BusStream::Append(std::string_view bytes) {
    // What was taken goes now, so only the rest of a partial message ever moves.
    m_received.erase(0, m_nTaken);
    m_nSearchedTo -= std::min(m_nSearchedTo, m_nTaken);
    m_nTaken = 0;
    m_received += bytes;
}

BusStream::Answer BusStream::TakeAnswer() {
    const size_t nLineEnd = m_received.find("\r\n", m_nSearchedTo);
    if (nLineEnd == std::string::npos) {
        // A CR at the end may begin the line end: look there again next time.
        m_nSearchedTo = m_received.empty() ? 0 : m_received.size() - 1;
        return m_received.size() > kLongestAuthLine ? Answer::Refused : Answer::Pending;
    }
    if (nLineEnd > kLongestAuthLine || m_received.compare(0, 3, "OK ") != 0) {
        return Answer::Refused;
    }
    m_nTaken = nLineEnd + 2;
    return Answer::Accepted;
}

std::optional<std::string_view> BusStream::NextMessage() {
    const std::string_view rest = std::string_view(m_received).substr(m_nTaken);
    const auto nLength = MessageLength(rest);
    if (!nLength) {
        return std::nullopt;
    }
    m_nTaken += *nLength;
    return rest.substr(0, *nLength);
}

}  // namespace platform
