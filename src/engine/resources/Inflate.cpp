/*
 * Unpacks through a small stack buffer and appends each piece to the result only after checking
 * that it fits under the ceiling. The loop leaves a status and a flag behind; zlib's state is
 * freed before these are turned into an error or the bytes.
 */
#include "engine/resources/Inflate.h"

#include <zlib.h>

#include <algorithm>

namespace engine {
namespace {
constexpr std::size_t ReadChunk = 1024;
// Deflate expands at most about 1032 to 1; no honest stream reaches further.
constexpr std::size_t MaxRatio = 1032;
constexpr std::size_t MaxReserve = 64u << 20;
} // namespace

std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> input, InflateFormat format,
                                                 std::size_t maxOutput, std::string& error, std::size_t sizeHint) {
    z_stream stream{};
    const int windowBits = format == InflateFormat::Gzip ? 15 + 16 : 15;
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        error = "cannot start decompression";
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    std::vector<std::uint8_t> out;
    // The hint only reserves memory and never limits the result. With 100 input bytes and a hint
    // of 1,000,000, at most 103,200 bytes are asked for.
    if (sizeHint) out.reserve(std::min({sizeHint, maxOutput, MaxReserve, input.size() * MaxRatio}));
    std::uint8_t chunk[ReadChunk];
    int status = Z_OK;
    bool tooLarge = false;
    while (true) {
        stream.next_out = chunk;
        stream.avail_out = ReadChunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = ReadChunk - stream.avail_out;
        // out never grows past maxOutput, so the subtraction cannot wrap; output of exactly
        // maxOutput bytes passes.
        if (produced > maxOutput - out.size()) {
            tooLarge = true;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_STREAM_END) {
            if (format == InflateFormat::Zlib || stream.avail_in == 0) break;
            // The reset keeps the unread input, so the next member starts where this one ended;
            // trailing bytes that are no gzip member fail the whole call.
            if (inflateReset(&stream) != Z_OK) break;
            continue;
        }
        if (status != Z_OK) break;
        // A full chunk may mean more output is waiting, so only spare room with no input left
        // shows a cut stream.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR; // input ended inside a stream
            break;
        }
    }
    const std::string message = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    if (tooLarge) {
        error = "unpacks to more than " + std::to_string(maxOutput) + " bytes";
        return std::nullopt;
    }
    if (status != Z_STREAM_END) {
        error = status == Z_BUF_ERROR ? "unexpected end of data" : message.empty() ? "invalid data" : message;
        return std::nullopt;
    }
    return out;
}

} // namespace engine
