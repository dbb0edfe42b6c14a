/*
 * Compresses and decompresses gzip data in memory with zlib, as bytes or as Base64 text. Both
 * decompressing methods end in Gunzip, which collects the output piece by piece because its final
 * size is not known for certain. Compress needs no such loop, as zlib can state an upper bound
 * beforehand. The text methods add the Base64 step around the byte ones. Failures are thrown as
 * exceptions.
 */
#include "hotupdate/GzipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "hotupdate/EncryptUtils.h"
#include "hotupdate/Utf8Text.h"

namespace halvor {
namespace {

constexpr int GzipWindowBits = 15 + 16; // zlib's window with a gzip wrapper
// Output bytes taken from one inflate call.
constexpr std::size_t ReadChunk = 1024;

std::vector<std::uint8_t> Gunzip(const std::uint8_t* data, std::size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK) throw std::runtime_error("gzip: cannot start decompression");
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::vector<std::uint8_t> out;
    // The trailer's size field (of the last member) saves the regrowth of the output; it comes from
    // the data, so it is only a hint, bounded by what deflate can expand to and by a fixed cap.
    if (size >= 18) {
        // Little-endian: last four bytes 00 04 00 00 give 1024. The top byte is widened before its
        // shift, which could overflow an int.
        std::size_t hint = data[size - 4] | data[size - 3] << 8 | data[size - 2] << 16 |
                           static_cast<std::size_t>(data[size - 1]) << 24;
        constexpr std::size_t MaxHint = 64u << 20, MaxRatio = 1032;
        // For 100 input bytes the reservation is at most 103200, whatever the trailer says.
        out.reserve(std::min({hint, MaxHint, size * MaxRatio}));
    }
    std::uint8_t chunk[ReadChunk];
    int status = Z_OK;
    while (true) {
        stream.next_out = chunk;
        stream.avail_out = ReadChunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (ReadChunk - stream.avail_out));
        if (status == Z_STREAM_END) {
            // Concatenated members decompress one after the other, as gzip itself does.
            if (stream.avail_in == 0) break;
            // The reset keeps the remaining input, so the next round starts on the following
            // member. Trailing bytes that are not a gzip member therefore make the whole call
            // fail.
            if (inflateReset(&stream) != Z_OK) break;
            continue;
        }
        if (status != Z_OK) break;
        // A full chunk may mean that zlib still holds output, so only a chunk with room left
        // proves that the input ran out.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR; // input ended inside a member
            break;
        }
    }
    // Copied while the stream is still open; the throws wait until inflateEnd has freed it.
    std::string message = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        if (status == Z_BUF_ERROR) throw std::runtime_error("gzip: unexpected end of data");
        throw std::runtime_error("gzip: " + (message.empty() ? std::string("invalid data") : message));
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> GzipUtils::Compress(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return bytes;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: cannot start compression");
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream;
    // the buffer is then cut to the bytes written.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("gzip: compression failed");
    return out;
}

std::vector<std::uint8_t> GzipUtils::Decompress(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return bytes;
    return Gunzip(bytes.data(), bytes.size());
}

std::string GzipUtils::GZipCompressString(std::string_view text) {
    if (text.empty()) return {};
    return EncryptUtils::EncodeBase64Bytes(Compress(std::vector<std::uint8_t>(text.begin(), text.end())));
}

std::string GzipUtils::DecompressString(std::string_view text, int startIndex) {
    if (text.empty()) return {};
    try {
        auto bytes = EncryptUtils::DecodeBase64Bytes(text);
        // startIndex counts decoded bytes, not Base64 characters: 4 of 100 leaves 96 to gunzip. An
        // index equal to the size passes this test, but Gunzip then throws for lack of data.
        if (startIndex < 0 || static_cast<std::size_t>(startIndex) > bytes.size())
            throw std::out_of_range("startIndex is outside the decoded data");
        auto plain = Gunzip(bytes.data() + startIndex, bytes.size() - static_cast<std::size_t>(startIndex));
        return ToValidUtf8(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        throw;
    }
}

} // namespace halvor
