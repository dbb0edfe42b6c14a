#include "hotupdate/index/GzipUtils.h"

#include <zlib.h>

#include <iostream>
#include <stdexcept>

#include "engine/resources/Inflate.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/index/Utf8Text.h"

namespace halvor {
namespace {

constexpr int GzipWindowBits = 15 + 16; // zlib's window with a gzip wrapper

std::vector<std::uint8_t> Gunzip(const std::uint8_t* data, std::size_t size, std::size_t maxSize) {
    // The trailer's size field (of the last member) saves the regrowth of the output; it comes from
    // the data, so it is only a hint.
    std::size_t hint = 0;
    if (size >= 18)
        hint = data[size - 4] | data[size - 3] << 8 | data[size - 2] << 16 |
               static_cast<std::size_t>(data[size - 1]) << 24;
    std::string error;
    auto out = engine::Inflate({data, size}, engine::InflateFormat::Gzip, maxSize, error, hint);
    if (!out) throw std::runtime_error("gzip: " + error);
    return std::move(*out);
}

} // namespace

std::vector<std::uint8_t> GzipUtils::Compress(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return bytes;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: cannot start compression");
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

std::vector<std::uint8_t> GzipUtils::Decompress(const std::vector<std::uint8_t>& bytes, std::size_t maxSize) {
    if (bytes.empty()) return bytes;
    return Gunzip(bytes.data(), bytes.size(), maxSize);
}

std::string GzipUtils::GZipCompressString(std::string_view text) {
    if (text.empty()) return {};
    return EncryptUtils::EncodeBase64Bytes(Compress(std::vector<std::uint8_t>(text.begin(), text.end())));
}

std::string GzipUtils::DecompressString(std::string_view text, int startIndex) {
    if (text.empty()) return {};
    try {
        auto bytes = EncryptUtils::DecodeBase64Bytes(text);
        if (startIndex < 0 || static_cast<std::size_t>(startIndex) > bytes.size())
            throw std::out_of_range("startIndex is outside the decoded data");
        auto plain =
            Gunzip(bytes.data() + startIndex, bytes.size() - static_cast<std::size_t>(startIndex), DefaultMaxSize);
        return ToValidUtf8(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        throw;
    }
}

} // namespace halvor
