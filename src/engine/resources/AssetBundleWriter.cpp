/*
 * Collects assets with their payloads already in stored form, then lays them out behind a table
 * that says where each one lies. Writing makes two passes over the same list, first for the table
 * entries and then for the bytes, and the offsets hold only because both passes keep the same
 * order. Writing changes nothing in the writer, so it can be repeated or followed by more adds.
 */
#include "engine/resources/AssetBundleWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace engine {
namespace {

void U8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
void U16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void U32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
// The length prefix is 16 bits, so a longer string throws instead of being cut. Add does not check
// this; an overlong name or path surfaces in Write.
void String(std::vector<std::uint8_t>& out, const std::string& s) {
    if (s.size() > 0xFFFF) throw std::length_error("name longer than 65535 bytes: " + s.substr(0, 64));
    U16(out, static_cast<std::uint16_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

} // namespace

void AssetBundleWriter::Add(AssetType type, std::string name, std::string path, std::vector<std::uint8_t> payload,
                            bool compress) {
    if (name.empty()) throw std::invalid_argument("asset without a name");
    if (payload.size() > 0xFFFFFFFFu) throw std::length_error("asset too large: " + name);
    Item item{type, std::move(name), std::move(path), 0, static_cast<std::uint32_t>(payload.size()), {}};
    // Small assets are stored: inflating them one by one at load costs more than their few saved bytes.
    if (compress && payload.size() >= MinPackedSize) {
        // compressBound gives the worst-case size, so the buffer cannot be too small; compress2
        // then replaces packedSize with the length really written.
        uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
        std::vector<std::uint8_t> packed(packedSize);
        if (compress2(packed.data(), &packedSize, payload.data(), static_cast<uLong>(payload.size()),
                      Z_BEST_COMPRESSION) == Z_OK &&
            packedSize < payload.size()) {
            packed.resize(packedSize);
            item.storage = 1;
            item.stored = std::move(packed);
        }
    }
    // The payload is still intact here when packing was skipped, failed or saved nothing.
    if (item.storage == 0) item.stored = std::move(payload);
    items_.push_back(std::move(item));
}

std::vector<std::uint8_t> AssetBundleWriter::Write(const std::string& header) const {
    std::vector<std::uint8_t> table;
    String(table, bundleName_);
    U32(table, static_cast<std::uint32_t>(items_.size()));
    std::uint64_t offset = 0;
    for (auto& item : items_) {
        U8(table, static_cast<std::uint8_t>(item.type));
        U8(table, item.storage);
        String(table, item.name);
        String(table, item.path);
        // Offsets count from the start of the payload area: payloads of 100 and 50 bytes get 0 and
        // 100. The sum is 64-bit, so it is compared before it is narrowed.
        if (offset + item.stored.size() > 0xFFFFFFFFu) throw std::length_error("bundle too large: " + bundleName_);
        U32(table, static_cast<std::uint32_t>(offset));
        U32(table, static_cast<std::uint32_t>(item.stored.size()));
        U32(table, item.size);
        offset += item.stored.size();
    }
    std::vector<std::uint8_t> out(header.begin(), header.end());
    for (char c : std::string("HVBN")) out.push_back(static_cast<std::uint8_t>(c));
    U16(out, 1);
    U16(out, 0);
    U32(out, static_cast<std::uint32_t>(table.size()));
    out.insert(out.end(), table.begin(), table.end());
    for (auto& item : items_) out.insert(out.end(), item.stored.begin(), item.stored.end());
    return out;
}

} // namespace engine
