// Feeds arbitrary bytes to the frame receiver in chunks chosen by the input, and checks that the
// chunking changes nothing, that every frame re-encodes to the bytes it came from and that the
// carried-over remainder stays below one frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/NetFrame.h"

using halvor::NetFrame;
using halvor::NetFrameReceiver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t chunk = 1 + data[0] % 17; // 1..17 bytes per read
    ++data;
    --size;

    NetFrameReceiver whole;
    std::vector<NetFrame> expected;
    const bool wholeOk = whole.Feed(data, size, expected);

    NetFrameReceiver pieces;
    std::vector<NetFrame> got;
    bool piecesOk = true;
    for (std::size_t at = 0; at < size && piecesOk; at += chunk) {
        piecesOk = pieces.Feed(data + at, std::min(chunk, size - at), got);
        if (pieces.Buffered() > 0xFFFF) std::abort();
    }

    if (wholeOk != piecesOk || got.size() != expected.size()) std::abort();
    std::vector<std::uint8_t> reencoded;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i].cmdId != expected[i].cmdId || got[i].payload != expected[i].payload) std::abort();
        halvor::AppendNetFrame(reencoded, got[i].cmdId, got[i].payload.data(), got[i].payload.size());
    }
    // The frames are a prefix of the input, byte for byte but for the ignored check byte.
    if (reencoded.size() > size) std::abort();
    for (std::size_t at = 0; at < reencoded.size();) {
        const std::size_t length = reencoded[at] | (reencoded[at + 1] << 8);
        for (std::size_t i = 0; i < length; ++i)
            if (i != halvor::NetFrameFormat::CheckCodeIndex && reencoded[at + i] != data[at + i]) std::abort();
        at += length;
    }
    if (wholeOk && whole.Buffered() != size - reencoded.size()) std::abort();
    return 0;
}
