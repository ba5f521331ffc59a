#include "discovery/DeviceReply.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Splits a reply at commas; a run of commas is one separator, so no field is empty.
class FieldSplitter {
public:
    explicit FieldSplitter(const char* pszText) : m_pszNext(pszText) {}

    bool Next(std::string_view& field) {
        // With "a,,b" the second call gives "b": an empty field moves the later ones forward a
        // place.
        while (*m_pszNext == ',') {
            ++m_pszNext;
        }
        if (*m_pszNext == '\0') {
            return false;
        }
        const char* pszStart = m_pszNext;
        while (*m_pszNext != '\0' && *m_pszNext != ',') {
            ++m_pszNext;
        }
        field = std::string_view(pszStart, static_cast<size_t>(m_pszNext - pszStart));
        return true;
    }

private:
    const char* m_pszNext;
};

// A bounded copy that cuts the text to fit and always terminates it.
template <size_t N>
void CopyField(char (&szField)[N], std::string_view text) {
    // A 45-byte text for a 40-byte field keeps 39 bytes and the zero.
    const size_t nCopy = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(szField, text.data(), nCopy);
    szField[nCopy] = '\0';
}

bool StartsWith(std::string_view text, const char* pszPrefix) {
    return text.substr(0, std::strlen(pszPrefix)) == pszPrefix;
}

}  // namespace

void FormatReplyPrefix(const char* pszProductName, char (&szPrefix)[kReplyPrefixSize]) {
    std::snprintf(szPrefix, sizeof szPrefix, "QAX,%s", pszProductName);
}

ReplyParse TestAndParseReply(const char* pszText, const char* pszPrefix, const char* pszProductName,
                             const SOCKADDR_IN& sender, DeviceEntry& entry) {
    if (std::strncmp(pszText, pszPrefix, std::strlen(pszPrefix)) != 0) {
        return ReplyParse::NotAReply;
    }
    FieldSplitter fields(pszText);
    std::string_view field;
    // IsRepeat compares whole records, so unset fields and the bytes behind each text must be the
    // same, here zero, in every entry.
    std::memset(&entry, 0, sizeof entry);
    if (!fields.Next(field) || field != "QAX") {
        return ReplyParse::NotAReply;
    }
    CopyField(entry.szManufacturer, field);
    if (!fields.Next(field) || !StartsWith(field, pszProductName)) {
        return ReplyParse::NotAReply;
    }
    CopyField(entry.szProduct, field);
    if (!fields.Next(field)) {
        return ReplyParse::NotAReply;
    }
    CopyField(entry.szModel, field);

    entry.addrIPv4 = sender;
    const char* pszAddress = ws::inet_ntoa(sender.sin_addr);
    if (pszAddress == nullptr) {
        return ReplyParse::NoAddressText;
    }
    CopyField(entry.szIPv4Address, pszAddress);

    // From here on a missing field no longer rejects the reply; it stays empty, and an empty
    // serial number sorts first.
    if (!fields.Next(field)) {
        return ReplyParse::Accepted;
    }
    CopyField(entry.szSerialNumber, field);
    if (!fields.Next(field)) {
        return ReplyParse::Accepted;
    }
    // A host field with a dot is the device's DNS name; the host name is its first label.
    const size_t nDot = field.find('.');
    if (nDot != std::string_view::npos) {
        CopyField(entry.szDNSName, field);
        field = field.substr(0, nDot);
    }
    CopyField(entry.szHostName, field);
    if (fields.Next(field)) {
        CopyField(entry.szFirmwareVersion, field);
    }
    return ReplyParse::Accepted;
}

int StoreInSortOrder(CDeviceInfo& info, const DeviceEntry& entry, const DeviceArrival& arrival) {
    // strcmp compares as unsigned bytes up to the terminating zero; equal serial numbers
    // keep their order of arrival.
    int nFree = info.m_nDevices;
    // With "100" and "300" stored and "200" arriving, "300" moves to index 2 and "200" lands at 1.
    // This is text order, so "10" comes before "9".
    while (nFree > 0 &&
           std::strcmp(info.m_Devices[nFree - 1].szSerialNumber, entry.szSerialNumber) > 0) {
        info.m_Devices[nFree] = info.m_Devices[nFree - 1];
        std::memset(&info.m_Devices[nFree - 1], 0, sizeof(DeviceEntry));
        info.m_Arrivals[nFree] = info.m_Arrivals[nFree - 1];
        --nFree;
    }
    info.m_Devices[nFree] = entry;
    info.m_Arrivals[nFree] = arrival;
    ++info.m_nDevices;
    return nFree;
}
