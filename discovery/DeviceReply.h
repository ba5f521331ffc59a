// The pure steps of a search over one received datagram: test and parse it into a
// device entry, and store a new entry in the table's sort order (the repeat test is the
// inventory's, discovery/DeviceInventory.h).
#pragma once

#include <cstddef>

#include "discovery/DeviceInfo.h"
#include "platform/net/WinSock.h"

// "QAX,%s" with the product name: what every reply text begins with.
inline constexpr size_t kReplyPrefixSize = 48;
void FormatReplyPrefix(const char* pszProductName, char (&szPrefix)[kReplyPrefixSize]);

enum class ReplyParse {
    NotAReply,      // dropped silently
    Accepted,       // the entry holds the device
    NoAddressText,  // the sender's address had no dotted-decimal text
};

// Tests the zero-terminated datagram text and, when it is a reply, fills the cleared
// entry from its comma-separated fields and the sender's address. A field longer than
// its entry field is cut to fit; every text stays zero-terminated inside its field.
ReplyParse TestAndParseReply(const char* pszText, const char* pszPrefix, const char* pszProductName,
                             const SOCKADDR_IN& sender, DeviceEntry& entry);

// Stores the entry after every entry whose serial number is less or equal, with where it
// was heard beside it, counts it in m_nDevices and returns its index. The table must
// have room (m_nDevices below 40).
int StoreInSortOrder(CDeviceInfo& info, const DeviceEntry& entry, const DeviceArrival& arrival);
