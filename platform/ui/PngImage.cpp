#include "platform/ui/PngImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Larger than any picture the program carries; a header that says more is refused before
// anything is allocated.
constexpr unsigned kLargestSide = 8192;

// The bits of a deflate stream (RFC 1951), least significant first.
class BitReader {
public:
    BitReader(const uint8_t* pData, size_t cbData) : m_pData(pData), m_cbData(cbData) {}

    // nBits (0 to 16) bits, or -1 past the end.
    int Bits(int nBits) {
        while (m_nHeld < nBits) {
            if (m_nAt >= m_cbData) {
                return -1;
            }
            m_held |= static_cast<uint32_t>(m_pData[m_nAt++]) << m_nHeld;
            m_nHeld += 8;
        }
        const auto value = static_cast<int>(m_held & ((1u << nBits) - 1));
        m_held >>= nBits;
        m_nHeld -= nBits;
        return value;
    }
    // Up to nBits (at most 24) bits without taking them; nAvailable says how many there
    // are before the end.
    uint32_t Peek(int nBits, int& nAvailable) {
        while (m_nHeld < nBits && m_nAt < m_cbData) {
            m_held |= static_cast<uint32_t>(m_pData[m_nAt++]) << m_nHeld;
            m_nHeld += 8;
        }
        nAvailable = m_nHeld;
        return m_held & ((1u << nBits) - 1);
    }
    void Drop(int nBits) {
        m_held >>= nBits;
        m_nHeld -= nBits;
    }
    // To the next whole byte, for a stored block: what is left of the byte being read is
    // padding, and whole bytes that Peek read ahead go back.
    void AlignToByte() {
        m_nAt -= static_cast<size_t>(m_nHeld / 8);
        m_held = 0;
        m_nHeld = 0;
    }
    bool Bytes(size_t cb, const uint8_t*& pBytes) {
        if (m_cbData - m_nAt < cb) {
            return false;
        }
        pBytes = m_pData + m_nAt;
        m_nAt += cb;
        return true;
    }

private:
    const uint8_t* m_pData;
    size_t m_cbData;
    size_t m_nAt = 0;
    uint32_t m_held = 0;
    int m_nHeld = 0;
};

constexpr int kLongestCode = 15;

// Codes up to this long are looked up at once; longer ones, rare, bit by bit.
constexpr int kFastBits = 9;

// A canonical Huffman code: how many codes of each length, the symbols in code order, and
// for the next kFastBits bits of the stream (first bit lowest) the symbol and length of
// the short code they begin with (0: none).
struct HuffmanCode {
    std::array<uint16_t, kLongestCode + 1> counts{};
    std::array<uint16_t, 320> symbols{};
    std::array<uint16_t, 1 << kFastBits> fast{};
};

// Makes the code from each symbol's code length. Less than 0: more codes than the lengths
// allow; more than 0: codes left unused (an incomplete code).
int MakeCode(HuffmanCode& code, const uint8_t* pLengths, int nSymbols) {
    code.counts.fill(0);
    for (int i = 0; i < nSymbols; ++i) {
        ++code.counts[pLengths[i]];
    }
    if (code.counts[0] == nSymbols) {
        return 0;
    }
    int nLeft = 1;
    for (int nLength = 1; nLength <= kLongestCode; ++nLength) {
        nLeft = nLeft * 2 - code.counts[nLength];
        if (nLeft < 0) {
            return nLeft;
        }
    }
    std::array<uint16_t, kLongestCode + 2> offsets{};
    for (int nLength = 1; nLength < kLongestCode; ++nLength) {
        offsets[nLength + 1] = static_cast<uint16_t>(offsets[nLength] + code.counts[nLength]);
    }
    for (int i = 0; i < nSymbols; ++i) {
        if (pLengths[i] != 0) {
            code.symbols[offsets[pLengths[i]]++] = static_cast<uint16_t>(i);
        }
    }
    // The codes in order: within a length they count up from the first of that length.
    code.fast.fill(0);
    unsigned nCode = 0;
    size_t nIndex = 0;
    for (int nLength = 1; nLength <= kFastBits; ++nLength) {
        for (unsigned n = 0; n < code.counts[nLength]; ++n, ++nCode, ++nIndex) {
            unsigned nReversed = 0;  // the stream sends a code's first bit first
            for (int bit = 0; bit < nLength; ++bit) {
                nReversed |= ((nCode >> bit) & 1u) << (nLength - 1 - bit);
            }
            for (unsigned nFill = nReversed; nFill < (1u << kFastBits); nFill += 1u << nLength) {
                code.fast[nFill] = static_cast<uint16_t>((nLength << 9) | code.symbols[nIndex]);
            }
        }
        nCode <<= 1;
    }
    return nLeft;
}

// The next symbol, or -1 for bits that make no code.
int NextSymbol(BitReader& bits, const HuffmanCode& code) {
    int nAvailable = 0;
    const uint16_t entry = code.fast[bits.Peek(kFastBits, nAvailable)];
    if (entry != 0 && (entry >> 9) <= nAvailable) {
        bits.Drop(entry >> 9);
        return entry & 0x1FF;
    }
    int nCode = 0;
    int nFirst = 0;
    int nIndex = 0;
    for (int nLength = 1; nLength <= kLongestCode; ++nLength) {
        const int nBit = bits.Bits(1);
        if (nBit < 0) {
            return -1;
        }
        nCode |= nBit;
        const int nCount = code.counts[nLength];
        if (nCode - nCount < nFirst) {
            return code.symbols[nIndex + (nCode - nFirst)];
        }
        nIndex += nCount;
        nFirst = (nFirst + nCount) << 1;
        nCode <<= 1;
    }
    return -1;
}

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                    4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                    9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The symbols of one compressed block into out, which may grow to cbMost bytes.
bool InflateBlock(BitReader& bits, const HuffmanCode& lengths, const HuffmanCode& distances,
                  std::vector<uint8_t>& out, size_t cbMost) {
    for (;;) {
        const int nSymbol = NextSymbol(bits, lengths);
        if (nSymbol < 0 || nSymbol > 285) {
            return false;
        }
        if (nSymbol < 256) {
            if (out.size() >= cbMost) {
                return false;
            }
            out.push_back(static_cast<uint8_t>(nSymbol));
            continue;
        }
        if (nSymbol == 256) {
            return true;
        }
        const int nLengthCode = nSymbol - 257;
        const int nLengthExtra = bits.Bits(kLengthExtra[nLengthCode]);
        const int nDistanceCode = NextSymbol(bits, distances);
        if (nLengthExtra < 0 || nDistanceCode < 0 || nDistanceCode > 29) {
            return false;
        }
        const int nDistanceExtra = bits.Bits(kDistanceExtra[nDistanceCode]);
        if (nDistanceExtra < 0) {
            return false;
        }
        const size_t cbLength = kLengthBase[nLengthCode] + static_cast<size_t>(nLengthExtra);
        const size_t cbDistance =
            kDistanceBase[nDistanceCode] + static_cast<size_t>(nDistanceExtra);
        if (cbDistance > out.size() || cbMost - out.size() < cbLength) {
            return false;
        }
        // Byte by byte: a copy may overlap what it writes.
        for (size_t i = 0; i < cbLength; ++i) {
            out.push_back(out[out.size() - cbDistance]);
        }
    }
}

bool FixedCodes(HuffmanCode& lengths, HuffmanCode& distances) {
    std::array<uint8_t, 288> lengthBits{};
    std::fill(lengthBits.begin(), lengthBits.begin() + 144, 8);
    std::fill(lengthBits.begin() + 144, lengthBits.begin() + 256, 9);
    std::fill(lengthBits.begin() + 256, lengthBits.begin() + 280, 7);
    std::fill(lengthBits.begin() + 280, lengthBits.end(), 8);
    std::array<uint8_t, 30> distanceBits{};
    distanceBits.fill(5);
    return MakeCode(lengths, lengthBits.data(), 288) >= 0 &&
           MakeCode(distances, distanceBits.data(), 30) >= 0;
}

bool DynamicCodes(BitReader& bits, HuffmanCode& lengths, HuffmanCode& distances) {
    const int nLengths = bits.Bits(5) + 257;
    const int nDistances = bits.Bits(5) + 1;
    const int nCodeLengths = bits.Bits(4) + 4;
    if (nLengths < 257 || nLengths > 286 || nDistances < 1 || nDistances > 30 || nCodeLengths < 4) {
        return false;
    }
    static constexpr std::array<uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                       11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<uint8_t, 19> codeLengthBits{};
    for (int i = 0; i < nCodeLengths; ++i) {
        const int nBits = bits.Bits(3);
        if (nBits < 0) {
            return false;
        }
        codeLengthBits[kOrder[i]] = static_cast<uint8_t>(nBits);
    }
    HuffmanCode codeLengths;
    if (MakeCode(codeLengths, codeLengthBits.data(), 19) != 0) {
        return false;  // the code lengths' own code must be complete
    }
    std::array<uint8_t, 316> symbolBits{};
    for (int i = 0; i < nLengths + nDistances;) {
        const int nSymbol = NextSymbol(bits, codeLengths);
        if (nSymbol < 0) {
            return false;
        }
        if (nSymbol < 16) {
            symbolBits[i++] = static_cast<uint8_t>(nSymbol);
            continue;
        }
        uint8_t repeated = 0;
        int nRepeat = 0;
        if (nSymbol == 16) {
            if (i == 0) {
                return false;
            }
            repeated = symbolBits[i - 1];
            nRepeat = 3 + bits.Bits(2);
        } else if (nSymbol == 17) {
            nRepeat = 3 + bits.Bits(3);
        } else {
            nRepeat = 11 + bits.Bits(7);
        }
        if (nRepeat < 3 || i + nRepeat > nLengths + nDistances) {
            return false;
        }
        std::fill(symbolBits.begin() + i, symbolBits.begin() + i + nRepeat, repeated);
        i += nRepeat;
    }
    if (symbolBits[256] == 0) {
        return false;  // no end of block
    }
    // An incomplete code is allowed only where it holds a single code.
    const int nLengthsLeft = MakeCode(lengths, symbolBits.data(), nLengths);
    if (nLengthsLeft < 0 || (nLengthsLeft > 0 && nLengths - lengths.counts[0] != 1)) {
        return false;
    }
    const int nDistancesLeft = MakeCode(distances, symbolBits.data() + nLengths, nDistances);
    return nDistancesLeft >= 0 && (nDistancesLeft == 0 || nDistances - distances.counts[0] == 1);
}

// A zlib stream (RFC 1950) of at most cbMost bytes, its checksum checked.
bool Inflate(const std::vector<uint8_t>& zlib, size_t cbMost, std::vector<uint8_t>& out) {
    if (zlib.size() < 6 || (zlib[0] & 0x0F) != 8 || (zlib[0] >> 4) > 7 ||
        ((zlib[0] << 8) | zlib[1]) % 31 != 0 || (zlib[1] & 0x20) != 0) {
        return false;
    }
    BitReader bits(zlib.data() + 2, zlib.size() - 2);
    out.clear();
    out.reserve(cbMost);
    for (bool bLast = false; !bLast;) {
        const int nLast = bits.Bits(1);
        const int nType = bits.Bits(2);
        if (nLast < 0 || nType < 0) {
            return false;
        }
        bLast = nLast == 1;
        if (nType == 0) {
            bits.AlignToByte();
            const uint8_t* pHeader = nullptr;
            const uint8_t* pStored = nullptr;
            if (!bits.Bytes(4, pHeader)) {
                return false;
            }
            const size_t cb = pHeader[0] | (pHeader[1] << 8);
            if (static_cast<size_t>(pHeader[2] | (pHeader[3] << 8)) != (~cb & 0xFFFF) ||
                cbMost - out.size() < cb || !bits.Bytes(cb, pStored)) {
                return false;
            }
            out.insert(out.end(), pStored, pStored + cb);
            continue;
        }
        HuffmanCode lengths;
        HuffmanCode distances;
        if (nType == 3 ||
            !(nType == 1 ? FixedCodes(lengths, distances)
                         : DynamicCodes(bits, lengths, distances)) ||
            !InflateBlock(bits, lengths, distances, out, cbMost)) {
            return false;
        }
    }
    // The Adler-32 of the data, the stream's last four bytes.
    uint32_t a = 1;
    uint32_t b = 0;
    for (size_t nAt = 0; nAt < out.size();) {
        // 5552 bytes are the most whose sums cannot overflow before the modulo.
        for (const size_t nEnd = std::min(out.size(), nAt + 5552); nAt < nEnd; ++nAt) {
            a += out[nAt];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    const uint8_t* pEnd = zlib.data() + zlib.size() - 4;
    const uint32_t stated =
        (uint32_t{pEnd[0]} << 24) | (uint32_t{pEnd[1]} << 16) | (uint32_t{pEnd[2]} << 8) | pEnd[3];
    return stated == ((b << 16) | a);
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes each row's filter in place; rows are a filter byte and cbRow bytes. The row
// above the first is zeros.
bool Unfilter(std::vector<uint8_t>& raw, unsigned nRows, size_t cbRow, size_t cbPixel) {
    const std::vector<uint8_t> zeros(cbRow);
    for (unsigned y = 0; y < nRows; ++y) {
        uint8_t* pRow = raw.data() + y * (cbRow + 1) + 1;
        const uint8_t* pAbove = y > 0 ? pRow - (cbRow + 1) : zeros.data();
        switch (pRow[-1]) {
            case 0:
                break;
            case 1:
                for (size_t i = cbPixel; i < cbRow; ++i) {
                    pRow[i] = static_cast<uint8_t>(pRow[i] + pRow[i - cbPixel]);
                }
                break;
            case 2:
                for (size_t i = 0; i < cbRow; ++i) {
                    pRow[i] = static_cast<uint8_t>(pRow[i] + pAbove[i]);
                }
                break;
            case 3:
                for (size_t i = 0; i < cbRow; ++i) {
                    const int left = i >= cbPixel ? pRow[i - cbPixel] : 0;
                    pRow[i] = static_cast<uint8_t>(pRow[i] + (left + pAbove[i]) / 2);
                }
                break;
            case 4:
                for (size_t i = 0; i < cbRow; ++i) {
                    const int left = i >= cbPixel ? pRow[i - cbPixel] : 0;
                    const int upLeft = i >= cbPixel ? pAbove[i - cbPixel] : 0;
                    pRow[i] = static_cast<uint8_t>(pRow[i] + Paeth(left, pAbove[i], upLeft));
                }
                break;
            default:
                return false;
        }
    }
    return true;
}

// For each pixel of the new size along one side, the old pixels it covers and how much of
// each.
struct Share {
    unsigned nFrom;
    float fWeight;
};
std::vector<std::vector<Share>> Shares(unsigned nOld, unsigned nNew) {
    std::vector<std::vector<Share>> shares(nNew);
    const double dStep = static_cast<double>(nOld) / nNew;
    for (unsigned i = 0; i < nNew; ++i) {
        const double dStart = i * dStep;
        const double dEnd = dStart + dStep;
        for (auto n = static_cast<unsigned>(dStart); n < nOld && n < dEnd; ++n) {
            const double dCovered = std::min<double>(n + 1, dEnd) - std::max<double>(n, dStart);
            if (dCovered > 0) {
                shares[i].push_back({n, static_cast<float>(dCovered / dStep)});
            }
        }
    }
    return shares;
}

}  // namespace

bool DecodePng(const uint8_t* pPng, size_t cbPng, RgbaImage& image) {
    image = RgbaImage();
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (pPng == nullptr || cbPng < sizeof kSignature ||
        std::memcmp(pPng, kSignature, sizeof kSignature) != 0) {
        return false;
    }
    unsigned nWidth = 0;
    unsigned nHeight = 0;
    size_t cbPixel = 0;
    std::vector<uint8_t> compressed;
    bool bEnded = false;
    for (size_t nAt = sizeof kSignature; !bEnded;) {
        if (cbPng - nAt < 12) {
            return false;
        }
        const uint32_t cbChunk = BigEndian32(pPng + nAt);
        const uint8_t* pType = pPng + nAt + 4;
        const uint8_t* pChunk = pPng + nAt + 8;
        if (cbChunk > cbPng - nAt - 12) {
            return false;
        }
        const bool bFirst = nAt == sizeof kSignature;
        if (std::memcmp(pType, "IHDR", 4) == 0) {
            if (!bFirst || cbChunk != 13) {
                return false;
            }
            nWidth = BigEndian32(pChunk);
            nHeight = BigEndian32(pChunk + 4);
            const uint8_t nDepth = pChunk[8];
            const uint8_t nColour = pChunk[9];
            if (nWidth == 0 || nHeight == 0 || nWidth > kLargestSide || nHeight > kLargestSide ||
                nDepth != 8 || (nColour != 2 && nColour != 6) || pChunk[10] != 0 ||
                pChunk[11] != 0 || pChunk[12] != 0) {
                return false;
            }
            cbPixel = nColour == 6 ? 4 : 3;
        } else if (bFirst) {
            return false;
        } else if (std::memcmp(pType, "IDAT", 4) == 0) {
            compressed.insert(compressed.end(), pChunk, pChunk + cbChunk);
        } else if (std::memcmp(pType, "IEND", 4) == 0) {
            bEnded = true;
        } else if ((pType[0] & 0x20) == 0) {
            return false;  // a critical chunk this reader does not know (a palette ...)
        }
        nAt += 12 + cbChunk;
    }
    const size_t cbRow = nWidth * cbPixel;
    std::vector<uint8_t> raw;
    if (!Inflate(compressed, nHeight * (cbRow + 1), raw) || raw.size() != nHeight * (cbRow + 1) ||
        !Unfilter(raw, nHeight, cbRow, cbPixel)) {
        return false;
    }
    image.nWidth = nWidth;
    image.nHeight = nHeight;
    image.pixels.resize(size_t{nWidth} * nHeight * 4);
    for (unsigned y = 0; y < nHeight; ++y) {
        const uint8_t* pFrom = raw.data() + y * (cbRow + 1) + 1;
        uint8_t* pTo = image.pixels.data() + size_t{y} * nWidth * 4;
        for (unsigned x = 0; x < nWidth; ++x, pFrom += cbPixel, pTo += 4) {
            pTo[0] = pFrom[0];
            pTo[1] = pFrom[1];
            pTo[2] = pFrom[2];
            pTo[3] = cbPixel == 4 ? pFrom[3] : 255;
        }
    }
    return true;
}

RgbaImage ScaledImage(const RgbaImage& image, unsigned nWidth, unsigned nHeight) {
    RgbaImage scaled;
    if (image.nWidth == 0 || image.nHeight == 0 || nWidth == 0 || nHeight == 0) {
        return scaled;
    }
    const auto columns = Shares(image.nWidth, nWidth);
    const auto rows = Shares(image.nHeight, nHeight);
    // Across first, into opacity-weighted sums; then down.
    std::vector<float> across(size_t{image.nHeight} * nWidth * 4);
    for (unsigned y = 0; y < image.nHeight; ++y) {
        const uint8_t* pRow = image.pixels.data() + size_t{y} * image.nWidth * 4;
        float* pOut = across.data() + size_t{y} * nWidth * 4;
        for (unsigned x = 0; x < nWidth; ++x, pOut += 4) {
            for (const Share& share : columns[x]) {
                const uint8_t* pPixel = pRow + size_t{share.nFrom} * 4;
                const float fOpacity = pPixel[3] * share.fWeight;
                pOut[0] += pPixel[0] * fOpacity;
                pOut[1] += pPixel[1] * fOpacity;
                pOut[2] += pPixel[2] * fOpacity;
                pOut[3] += fOpacity;
            }
        }
    }
    scaled.nWidth = nWidth;
    scaled.nHeight = nHeight;
    scaled.pixels.resize(size_t{nWidth} * nHeight * 4);
    for (unsigned y = 0; y < nHeight; ++y) {
        for (unsigned x = 0; x < nWidth; ++x) {
            float sums[4] = {};
            for (const Share& share : rows[y]) {
                const float* pIn = across.data() + (size_t{share.nFrom} * nWidth + x) * 4;
                for (int c = 0; c < 4; ++c) {
                    sums[c] += pIn[c] * share.fWeight;
                }
            }
            uint8_t* pTo = scaled.pixels.data() + (size_t{y} * nWidth + x) * 4;
            for (int c = 0; c < 3; ++c) {
                pTo[c] =
                    sums[3] > 0
                        ? static_cast<uint8_t>(std::clamp(std::lround(sums[c] / sums[3]), 0L, 255L))
                        : 0;
            }
            pTo[3] = static_cast<uint8_t>(std::clamp(std::lround(sums[3]), 0L, 255L));
        }
    }
    return scaled;
}

}  // namespace platform
