/*
 * Turns PNG and JPEG bytes into 8-bit RGBA pixels, row after row without padding, and writes such
 * pixels back out as PNG. Decoding picks the library by the first bytes, checks the size before
 * reserving pixel memory, and passes the finished buffer to the constructor. Pixel access and
 * encoding rely on pixels_ holding width * height * 4 bytes or being empty, as it is for a texture
 * that wraps a render target.
 */
#include "engine/resources/Texture.h"

#include "engine/renderer/RenderTexture.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool SizeAllowed(std::uint64_t w, std::uint64_t h) {
    return w > 0 && h > 0 && w <= Texture::MaxSide && h <= Texture::MaxSide;
}

// Adding 0.5 rounds to nearest, since the cast cuts off: 0.5 gives 127.5 + 0.5 = 128. Clamping
// first keeps the result within 0 to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the caller.
struct JpegError {
    // Must stay the first member: JpegErrorExit casts the jpeg_error_mgr pointer back to
    // JpegError.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Drops warnings and trace output, so damage that libjpeg can work around does not fail the
// decode.
void JpegSilence(j_common_ptr, int) {}

} // namespace

Texture::Texture(std::string name, int width, int height)
    : Texture(std::move(name), width, height, std::vector<std::uint8_t>()) {}

// A short buffer is padded with zeros (transparent black) and a long one is cut, so a 2 by 2
// texture ends up with 16 bytes. A side of zero is allowed; a negative one or one above MaxSide
// throws.
Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : Asset(AssetType::Texture, std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide)
        throw std::invalid_argument("texture size out of range");
    pixels_.resize(static_cast<std::size_t>(width) * height * 4, 0);
}

// target must not be null. pixels_ stays empty, so GetPixel gives a default colour, SetPixel does
// nothing and EncodePng returns no bytes.
Texture::Texture(std::shared_ptr<RenderTexture> target)
    : Asset(AssetType::Texture, target->name), width_(target->width()), height_(target->height()),
      renderTexture_(std::move(target)) {}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {};
    // Four bytes per pixel, row by row: in a texture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::ReleaseContents() {
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<std::uint8_t>().swap(pixels_);
    width_ = height_ = 0;
}

// Created on first use and shared by every caller, so a pixel changed through it changes for all.
const std::shared_ptr<Texture>& Texture::whiteTexture() {
    static const auto white = std::make_shared<Texture>("UnityWhite", 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
    return white;
}

std::shared_ptr<Texture> Texture::Decode(std::string name, std::span<const std::uint8_t> bytes, std::string* error) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return DecodePng(std::move(name), bytes, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(std::move(name), bytes, error);
    SetError(error, "not a PNG or JPEG picture");
    return nullptr;
}

std::shared_ptr<Texture> Texture::DecodePng(std::string name, std::span<const std::uint8_t> bytes, std::string* error) {
    // libpng's simplified reader keeps its setjmp error handling inside; every failure returns 0.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, so the size can be judged before pixel memory is reserved.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        SetError(error, std::string("PNG: ") + image.message);
        png_image_free(&image);
        return nullptr;
    }
    if (!SizeAllowed(image.width, image.height)) {
        SetError(error, "PNG: picture too large");
        png_image_free(&image);
        return nullptr;
    }
    // Asking for RGBA makes libpng convert palette, grey and 16-bit pictures to four 8-bit
    // channels; the zero stride passed below means tightly packed rows.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        SetError(error, std::string("PNG: ") + image.message);
        png_image_free(&image);
        return nullptr;
    }
    int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    png_image_free(&image);
    return std::make_shared<Texture>(std::move(name), w, h, std::move(pixels));
}

std::shared_ptr<Texture> Texture::DecodeJpeg(std::string name, std::span<const std::uint8_t> bytes,
                                             std::string* error) {
    jpeg_decompress_struct cinfo;
    JpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.base);
    jerr.base.error_exit = JpegErrorExit;
    jerr.base.emit_message = JpegSilence;
    // Everything that must be freed after a jump lives outside this frame's automatic objects.
    std::vector<std::uint8_t>* pixels = new std::vector<std::uint8_t>();
    // libjpeg's fatal errors from here on land in this branch, so it is armed before the decoder
    // is created. pixels is still valid after the jump because the pointer itself does not change
    // after setjmp.
    if (setjmp(jerr.jump)) {
        SetError(error, std::string("JPEG: ") + jerr.message);
        jpeg_destroy_decompress(&cinfo);
        delete pixels;
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    // Bounds the decoder's working memory on hostile files (many progressive scans, huge tables).
    cinfo.mem->max_memory_to_use = 256L * 1024 * 1024;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
        std::strcpy(jerr.message, "picture too large");
        // Jumps by hand so that this refusal shares the one clean-up path.
        std::longjmp(jerr.jump, 1);
    }
    // Set after the header is read, which fills in default output settings, and before
    // decompression starts, which acts on them. Alpha comes out as 255.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 4;
    pixels->resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels->data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    auto texture = std::make_shared<Texture>(std::move(name), w, h, std::move(*pixels));
    delete pixels;
    return texture;
}

std::vector<std::uint8_t> Texture::EncodePng() const {
    if (pixels_.empty() || width_ == 0 || height_ == 0) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    const std::uint8_t* source = pixels_.data();
    std::vector<std::uint8_t> rgb;
    // RGB24 pixels are still kept as four bytes each; alpha is dropped here, so 16 bytes become
    // 12.
    if (format_ == TextureFormat::RGB24) {
        image.format = PNG_FORMAT_RGB;
        rgb.reserve(pixels_.size() / 4 * 3);
        for (std::size_t i = 0; i < pixels_.size(); i += 4)
            rgb.insert(rgb.end(), pixels_.begin() + i, pixels_.begin() + i + 3);
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out the size; the second one writes into memory of that
    // size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, 0, nullptr)) return {};
    out.resize(size);
    return out;
}

} // namespace engine
