#include <FL/Fl_PNG_Image.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/PngImage.h"

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The program's pictures, and made ones (png/make-fixtures.py) with every row filter and
// every kind of deflate block, RGB and RGBA.
const char* const kPictures[] = {"logo-en.png",       "logo-de.png",      "logo-en-2x.png",
                                 "logo-de-2x.png",    "icon-16.png",      "icon-48.png",
                                 "icon-256.png",      "filters-rgba.png", "filters-rgb.png",
                                 "filters-small.png", "filters-flush.png"};

std::string PicturePath(const char* pszName) {
    const std::string name = pszName;
    return std::string(MORVA_SOURCE_DIR) +
           (name.starts_with("filters") ? "/tests/platform/ui/png/" : "/app/res/") + name;
}

// Every pixel as libpng (through FLTK) reads it.
TEST(DecodePng, ThePicturesComeOutAsLibpngReadsThem) {
    for (const char* pszName : kPictures) {
        SCOPED_TRACE(pszName);
        const std::vector<uint8_t> bytes = FileBytes(PicturePath(pszName));
        ASSERT_FALSE(bytes.empty());
        platform::RgbaImage image;
        ASSERT_TRUE(platform::DecodePng(bytes.data(), bytes.size(), image));
        Fl_PNG_Image reference(PicturePath(pszName).c_str());
        ASSERT_EQ(reference.fail(), 0);
        ASSERT_EQ(image.nWidth, static_cast<unsigned>(reference.w()));
        ASSERT_EQ(image.nHeight, static_cast<unsigned>(reference.h()));
        const int nChannels = reference.d();
        const auto* pReference = reinterpret_cast<const uint8_t*>(reference.data()[0]);
        size_t nDifferent = 0;
        for (size_t i = 0; i < size_t{image.nWidth} * image.nHeight; ++i) {
            for (int c = 0; c < 4; ++c) {
                const uint8_t expected = c < nChannels ? pReference[i * nChannels + c] : 255;
                nDifferent += image.pixels[i * 4 + c] != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(nDifferent, 0u);
    }
}

// A damaged or foreign file is refused, never read past its end (the sanitizers watch).
TEST(DecodePng, RefusesWhatIsDamagedOrNotItsKind) {
    const std::vector<uint8_t> good = FileBytes(PicturePath("logo-en.png"));
    ASSERT_GT(good.size(), 100u);
    platform::RgbaImage image;
    for (size_t cb = 0; cb < good.size(); cb += 97) {
        EXPECT_FALSE(platform::DecodePng(good.data(), cb, image)) << cb << " bytes";
        EXPECT_EQ(image.nWidth, 0u);
    }
    // A byte changed anywhere in the picture's data: the checksum or the code says so.
    for (size_t nAt = 60; nAt + 20 < good.size(); nAt += 331) {
        std::vector<uint8_t> damaged = good;
        damaged[nAt] ^= 0x5A;
        EXPECT_FALSE(platform::DecodePng(damaged.data(), damaged.size(), image)) << nAt;
    }
    // A palette picture (colour type 3) and a 16-bit one are not the program's kind.
    for (const auto& [nAt, value] : {std::pair<size_t, uint8_t>{25, 3}, {24, 16}}) {
        std::vector<uint8_t> other = good;
        other[nAt] = value;
        EXPECT_FALSE(platform::DecodePng(other.data(), other.size(), image));
    }
    EXPECT_FALSE(platform::DecodePng(nullptr, 0, image));
}

platform::RgbaImage Filled(unsigned nWidth, unsigned nHeight, const uint8_t (&rgba)[4]) {
    platform::RgbaImage image{nWidth, nHeight, std::vector<uint8_t>(size_t{nWidth} * nHeight * 4)};
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = rgba[i % 4];
    }
    return image;
}

TEST(ScaledImage, AveragesTheAreaEachPixelCovers) {
    // One colour stays that colour at any size.
    const uint8_t kBlue[4] = {20, 60, 200, 255};
    const platform::RgbaImage scaled = platform::ScaledImage(Filled(800, 200, kBlue), 600, 150);
    ASSERT_EQ(scaled.pixels.size(), 600u * 150 * 4);
    for (size_t i = 0; i < scaled.pixels.size(); i += 4) {
        ASSERT_EQ(std::vector<uint8_t>(scaled.pixels.begin() + i, scaled.pixels.begin() + i + 4),
                  std::vector<uint8_t>(kBlue, kBlue + 4))
            << i / 4;
    }
    // Red beside transparent black: the pixel between is red, half opaque, not darkened.
    const platform::RgbaImage edge{2, 1, {255, 0, 0, 255, 0, 0, 0, 0}};
    EXPECT_EQ(platform::ScaledImage(edge, 1, 1).pixels, (std::vector<uint8_t>{255, 0, 0, 128}));
    // Three pixels to two: the middle one shared half and half.
    const platform::RgbaImage three{3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255}};
    EXPECT_EQ(platform::ScaledImage(three, 2, 1).pixels,
              (std::vector<uint8_t>{30, 30, 30, 255, 150, 150, 150, 255}));
}

// The double-resolution logo at half its size looks like the logo made at that size.
TEST(ScaledImage, TheLargeLogoHalvedIsTheSmallOne) {
    const std::vector<uint8_t> small = FileBytes(PicturePath("logo-en.png"));
    const std::vector<uint8_t> large = FileBytes(PicturePath("logo-en-2x.png"));
    platform::RgbaImage smallImage;
    platform::RgbaImage largeImage;
    ASSERT_TRUE(platform::DecodePng(small.data(), small.size(), smallImage));
    ASSERT_TRUE(platform::DecodePng(large.data(), large.size(), largeImage));
    const platform::RgbaImage halved =
        platform::ScaledImage(largeImage, smallImage.nWidth, smallImage.nHeight);
    ASSERT_EQ(halved.pixels.size(), smallImage.pixels.size());
    double dDifference = 0;
    for (size_t i = 3; i < halved.pixels.size(); i += 4) {
        dDifference += std::abs(halved.pixels[i] - smallImage.pixels[i]);
    }
    EXPECT_LT(dDifference / static_cast<double>(halved.pixels.size() / 4), 3.0)
        << "mean difference in opacity";
}

}  // namespace
