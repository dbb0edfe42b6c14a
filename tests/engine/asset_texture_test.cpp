// Picture decoding and encoding: round trips and refusal of malformed or oversized pictures.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>

#include <cstring>

#include "common/JpegPicture.h"
#include "engine/resources/Texture.h"

namespace {

using engine::Texture;

// Encodes and decodes small pictures in memory and checks that damaged or oversized ones are
// refused with an error text. Checker supplies the source pictures, alternating opaque red with
// half-transparent blue so that colour and alpha both matter. The refusal tests start from valid
// bytes and then cut or patch them.
std::shared_ptr<Texture> Checker(int w, int h) {
    auto t = std::make_shared<Texture>("checker", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, (x + y) % 2 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 0.5f});
    return t;
}

TEST(AssetTexture, PngRoundTripKeepsEveryPixel) {
    auto t = Checker(7, 5);
    auto png = t->EncodePng();
    ASSERT_FALSE(png.empty());
    std::string error;
    auto back = Texture::Decode("back", png, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 7);
    EXPECT_EQ(back->height(), 5);
    EXPECT_EQ(back->pixels(), t->pixels());
    EXPECT_EQ(t->EncodePng(), png); // encoding is deterministic
}

TEST(AssetTexture, JpegDecodesToRgba) {
    auto jpeg = halvortest::EncodeJpeg(16, 8);
    std::string error;
    auto t = Texture::Decode("photo", jpeg, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 16);
    EXPECT_EQ(t->height(), 8);
    // JPEG is lossy, so red is compared with a tolerance of 0.02 around 200/255, about 0.784.
    // Alpha is exactly 1 because JPEG carries none.
    EXPECT_NEAR(t->GetPixel(3, 3).r, 200 / 255.0f, 0.02f);
    EXPECT_EQ(t->GetPixel(3, 3).a, 1.0f);
}

TEST(AssetTexture, MalformedPicturesAreRefused) {
    auto png = Checker(4, 4)->EncodePng();
    auto jpeg = halvortest::EncodeJpeg(8, 8);
    std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {1, 2, 3},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 20),   // header only
        std::vector<std::uint8_t>(png.begin(), png.end() - 20),     // cut image data
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 30), // cut JPEG header
    };
    auto flipped = png;
    flipped[40] ^= 0xFF; // corrupts the compressed data or its CRC
    cases.push_back(flipped);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string error;
        EXPECT_FALSE(Texture::Decode("bad", cases[i], &error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
    }
}

TEST(AssetTexture, OversizedPicturesAreRefusedBeforeDecoding) {
    // A valid PNG header that claims 100000 x 100000 pixels.
    auto png = Checker(1, 1)->EncodePng();
    // Writes big-endian, as PNG requires: 100000 becomes the bytes 00 01 86 A0.
    auto patch = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = (v >> (24 - 8 * i)) & 0xFF;
    };
    patch(16, 100000);
    patch(20, 100000);
    // Must follow both size patches, as it covers them. It spans the 4 type bytes and 13 data
    // bytes from offset 12; with a stale CRC the picture could be refused for the wrong reason.
    patch(29, crc32(0, png.data() + 12, 17)); // IHDR's CRC covers type and data
    std::string error;
    EXPECT_FALSE(Texture::Decode("huge", png, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
