// A JPEG picture of one flat grey level for decoder tests, encoded with libjpeg.
#pragma once
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace halvortest {

// Compresses w by h RGB pixels, with all three channels at `level`, into a complete JPEG held in
// memory, handing libjpeg the same one-row buffer for every scanline.
inline std::vector<std::uint8_t> EncodeJpeg(int w, int h, unsigned char level = 200) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(w * 3, level);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // jpeg_finish_compress sets the final out and size, so the copy must follow it. The buffer is
    // malloc'ed and destroying the compressor does not release it.
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

} // namespace halvortest
