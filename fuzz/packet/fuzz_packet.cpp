// Feeds arbitrary bytes to the packet payload decompression: it must fail with an error or give a
// payload within the limit that compresses and decompresses back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "net/NetPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halvor::NetPacket packet(1, halvor::NetPacketBase::Bytes(data, data + size));
    try {
        packet.Decompress();
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (!packet.Data || packet.Data->size() > halvor::NetPacketBase::MaxPayloadSize) std::abort();
    const auto payload = *packet.Data;
    packet.Compress();
    packet.Decompress();
    if (*packet.Data != payload) std::abort();
    return 0;
}
