// Test and parse of one datagram, as a table of replies and the entries they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <string>

#include "discovery/DeviceReply.h"
#include "support/Addresses.h"
#include "support/DeviceEntryTexts.h"

namespace {

// The defaults let a row stop at its last field that is not empty; a refused row gives none, and
// none are compared. Only pointers are kept, so the text behind them has to outlive kCases.
struct ReplyCase {
    const char* pszName;
    std::string text;
    bool bAccepted;
    const char* pszProduct = "";
    const char* pszModel = "";
    const char* pszSerial = "";
    const char* pszHost = "";
    const char* pszDNS = "";
    const char* pszFirmware = "";
};

// These stand before kCases because its rows keep their c_str() pointers, and objects of one
// source file are initialised in the order of their definition. The lengths are what is left of
// longer fields: 39 of the 41 characters of k39 plus xx, 79 of 85 for the host name, 1027 of 1029
// for the DNS name.
const std::string k39(39, 's');
const std::string k79Host(79, 'h');
const std::string k1027Dns = "h." + std::string(1025, 'd');

const ReplyCase kCases[] = {
    {"three fields", "QAX,morva,ML-8", true, "morva", "ML-8"},
    {"four fields", "QAX,morva,ML-8,A123", true, "morva", "ML-8", "A123"},
    {"host field without a dot", "QAX,morva,ML-8,A123,logger", true, "morva", "ML-8", "A123",
     "logger"},
    {"host field with three labels", "QAX,morva,ML-8,A1,logger.lab.example,2.1", true, "morva",
     "ML-8", "A1", "logger", "logger.lab.example", "2.1"},
    {"seventh field ignored", "QAX,morva,ML-8,A1,h,2.1,extra", true, "morva", "ML-8", "A1", "h", "",
     "2.1"},
    {"run of commas is one separator", "QAX,morva,,,ML-8,A1,,h,,2.1", true, "morva", "ML-8", "A1",
     "h", "", "2.1"},
    {"left-out serial moves fields forward", "QAX,morva,ML-8,,logger,2.1", true, "morva", "ML-8",
     "logger", "2", "2.1"},
    {"product with more letters", "QAX,morvaXL,M", true, "morvaXL", "M"},
    {"CR LF stays in the last field", "QAX,morva,ML-8,A1,h,2.1\r\n", true, "morva", "ML-8", "A1",
     "h", "", "2.1\r\n"},
    {"blanks stay", "QAX,morva, ML 8 ,A1", true, "morva", " ML 8 ", "A1"},
    {"8-bit bytes unchanged", "QAX,morva,M\xE4\xFF,S\x80", true, "morva", "M\xE4\xFF", "S\x80"},
    {"trailing commas", "QAX,morva,ML-8,,,", true, "morva", "ML-8"},
    {"leading dot in host field", "QAX,morva,M,S,.example", true, "morva", "M", "S", "",
     ".example"},
    {"fields cut to fit", "QAX,morva," + k39 + "xx,S," + std::string(85, 'h') + "," + k39 + "y",
     true, "morva", k39.c_str(), "S", k79Host.c_str(), "", k39.c_str()},
    {"longest DNS name", "QAX,morva,M,S," + k1027Dns + "zz", true, "morva", "M", "S", "h",
     k1027Dns.c_str()},
    {"two fields", "QAX,morva", false},
    {"two fields and commas", "QAX,morva,,,", false},
    {"maker in lower case", "qax,morva,ML-8,A1", false},
    {"product in another case", "QAX,Morva,ML-8", false},
    {"other product", "QAX,movra,ML-8", false},
    {"leading blank", " QAX,morva,ML-8", false},
    {"maker word longer", "QAXE,morva,ML-8", false},
    {"empty", "", false},
    {"the request itself", "*IDN?", false},
};

TEST(TestAndParseReply, RepliesToEntries) {
    char szPrefix[kReplyPrefixSize];
    FormatReplyPrefix("morva", szPrefix);
    ASSERT_STREQ(szPrefix, "QAX,morva");
    const SOCKADDR_IN sender = test::Address("10.77.1.5", 40000);

    for (const ReplyCase& c : kCases) {
        DeviceEntry entry;
        std::memset(&entry, 0xAB, sizeof entry);  // the parse must clear it
        const ReplyParse result =
            TestAndParseReply(c.text.c_str(), szPrefix, "morva", sender, entry);
        // Every result other than Accepted counts as refused here, whatever its kind.
        ASSERT_EQ(result == ReplyParse::Accepted, c.bAccepted) << c.pszName;
        if (!c.bAccepted) {
            continue;
        }
        DeviceEntry expected = test::MakeEntry({.pszManufacturer = "QAX",
                                                .pszProduct = c.pszProduct,
                                                .pszModel = c.pszModel,
                                                .pszSerial = c.pszSerial,
                                                .pszHost = c.pszHost,
                                                .pszDNS = c.pszDNS,
                                                .pszFirmware = c.pszFirmware,
                                                .pszIPv4 = "10.77.1.5"});
        // The whole sender address is taken over, so the comparison covers the port 40000 too.
        expected.addrIPv4 = sender;
        // Whole-record comparison: also proves every uncovered byte is zero.
        EXPECT_EQ(std::memcmp(&entry, &expected, sizeof entry), 0) << c.pszName;
        // memcmp tells only that the records differ; these show the text of a field that is wrong.
        EXPECT_STREQ(entry.szSerialNumber, expected.szSerialNumber) << c.pszName;
        EXPECT_STREQ(entry.szHostName, expected.szHostName) << c.pszName;
        EXPECT_STREQ(entry.szFirmwareVersion, expected.szFirmwareVersion) << c.pszName;
    }
}

DeviceEntry WithSerial(const char* pszSerial, const char* pszModel = "M") {
    return test::MakeEntry({.pszModel = pszModel, .pszSerial = pszSerial});
}

// The model is the number of arrival, so the result shows order and origin together. Bytes are
// compared as unsigned: B (0x42) comes before a (0x61), and \xE4 comes last, where a signed
// comparison would put it first. The two B entries keep their order, 2 before 7.
TEST(StoreInSortOrder, SortsBySerialBytesAndKeepsArrivalForEqualSerials) {
    CDeviceInfo info;
    for (const auto& [pszSerial, pszModel] :
         std::initializer_list<std::pair<const char*, const char*>>{{"b", "1"},
                                                                    {"B", "2"},
                                                                    {"ab", "3"},
                                                                    {"a", "4"},
                                                                    {"", "5"},
                                                                    {"\xE4", "6"},
                                                                    {"B", "7"}}) {
        // Where each was heard goes with it: the interface is named after the model.
        DeviceArrival arrival;
        arrival.bKnown = true;
        std::snprintf(arrival.szInterface, sizeof arrival.szInterface, "if%s", pszModel);
        StoreInSortOrder(info, WithSerial(pszSerial, pszModel), arrival);
    }
    ASSERT_EQ(info.m_nDevices, 7);
    std::string order;
    for (int i = 0; i < info.m_nDevices; ++i) {
        order += std::string(info.m_Devices[i].szSerialNumber) + "/" + info.m_Devices[i].szModel +
                 "/" + info.m_Arrivals[i].szInterface + " ";
    }
    EXPECT_EQ(order, "/5/if5 B/2/if2 B/7/if7 a/4/if4 ab/3/if3 b/1/if1 \xE4/6/if6 ");
    // Seven of the 40 places are in use. The other 33 have to be all zero, so moving entries up to
    // make room must leave nothing behind them.
    const auto* pRest = reinterpret_cast<const unsigned char*>(&info.m_Devices[7]);
    EXPECT_TRUE(std::all_of(pRest, pRest + 33 * sizeof(DeviceEntry),
                            [](unsigned char b) { return b == 0; }));
}

}  // namespace
