// The protocol-buffer wire format: a bounds-checked reader over bytes and a growable writer, shared by
// the schema loader, the codec and the slice/buffer objects scripts use.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace halvor::pb {

enum WireType : uint32_t { kVarint = 0, kFixed64 = 1, kBytes = 2, kStartGroup = 3, kEndGroup = 4, kFixed32 = 5 };

constexpr uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
constexpr int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }
constexpr uint32_t ZigZag32(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
constexpr int32_t UnZigZag32(uint32_t v) { return static_cast<int32_t>(v >> 1) ^ -static_cast<int32_t>(v & 1); }

inline int VarintSize(uint64_t v) {
    int n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Reads from [pos, end); every read reports false instead of stepping past the end.
class WireReader {
public:
    WireReader(const char* begin, const char* end) : begin_(begin), pos_(begin), end_(end) {}
    explicit WireReader(std::string_view bytes) : WireReader(bytes.data(), bytes.data() + bytes.size()) {}

    bool AtEnd() const { return pos_ >= end_; }
    size_t Offset() const { return static_cast<size_t>(pos_ - begin_); }
    size_t Left() const { return static_cast<size_t>(end_ - pos_); }
    const char* Pos() const { return pos_; }
    const char* End() const { return end_; }

    bool Varint(uint64_t& v) {
        if (pos_ < end_ && static_cast<uint8_t>(*pos_) < 0x80) {
            v = static_cast<uint8_t>(*pos_++);
            return true;
        }
        uint64_t result = 0;
        for (int shift = 0; shift < 64 && pos_ < end_; shift += 7) {
            uint8_t byte = static_cast<uint8_t>(*pos_++);
            result |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (byte < 0x80) {
                v = result;
                return true;
            }
        }
        return false;
    }
    bool Fixed32(uint32_t& v) {
        if (Left() < 4) return false;
        std::memcpy(&v, pos_, 4); // the wire is little-endian, like every target of the shell
        pos_ += 4;
        return true;
    }
    bool Fixed64(uint64_t& v) {
        if (Left() < 8) return false;
        std::memcpy(&v, pos_, 8);
        pos_ += 8;
        return true;
    }
    bool Bytes(size_t count, std::string_view& out) {
        if (Left() < count) return false;
        out = {pos_, count};
        pos_ += count;
        return true;
    }
    // A varint length and that many bytes.
    bool Delimited(std::string_view& out) {
        uint64_t length = 0;
        return Varint(length) && length <= Left() && Bytes(static_cast<size_t>(length), out);
    }
    bool Tag(uint32_t& number, uint32_t& wire) {
        uint64_t tag = 0;
        if (!Varint(tag) || tag > 0xFFFFFFFFu) return false;
        number = static_cast<uint32_t>(tag >> 3);
        wire = static_cast<uint32_t>(tag & 7);
        return number != 0;
    }
    // Skips the value of a field with the given wire type (a group up to its end tag, nested at most
    // depth levels).
    bool Skip(uint32_t wire, uint32_t number, int depth = 64) {
        uint64_t v;
        std::string_view s;
        switch (wire) {
        case kVarint: return Varint(v);
        case kFixed64: return Bytes(8, s);
        case kBytes: return Delimited(s);
        case kFixed32: return Bytes(4, s);
        case kStartGroup: {
            if (depth <= 0) return false;
            uint32_t n, w;
            while (Tag(n, w)) {
                if (w == kEndGroup) return n == number;
                if (!Skip(w, n, depth - 1)) return false;
            }
            return false;
        }
        default: return false;
        }
    }
    void Seek(const char* pos) { pos_ = pos; }

private:
    const char* begin_;
    const char* pos_;
    const char* end_;
};

// Appends wire values to bytes it owns, growing them ahead of the writes.
class WireWriter {
public:
    std::string_view View() const { return {bytes_.data(), size_}; }
    size_t Size() const { return size_; }
    size_t Capacity() const { return bytes_.size(); }
    void Clear() { size_ = 0; }
    // Moves bytes in to write after them, and back out.
    void Adopt(std::string& bytes) {
        bytes_.swap(bytes);
        size_ = bytes_.size();
    }
    void Release(std::string& bytes) {
        bytes_.resize(size_);
        bytes_.swap(bytes);
        size_ = 0;
    }

    void Varint(uint64_t v) {
        char* p = Reserve(10);
        while (v >= 0x80) {
            *p++ = static_cast<char>(v | 0x80);
            v >>= 7;
        }
        *p++ = static_cast<char>(v);
        size_ = static_cast<size_t>(p - bytes_.data());
    }
    void Tag(uint32_t number, uint32_t wire) { Varint((static_cast<uint64_t>(number) << 3) | wire); }
    void Fixed32(uint32_t v) {
        std::memcpy(Reserve(4), &v, 4); // little-endian, like every target of the shell
        size_ += 4;
    }
    void Fixed64(uint64_t v) {
        std::memcpy(Reserve(8), &v, 8);
        size_ += 8;
    }
    void Raw(std::string_view s) {
        if (s.empty()) return;
        std::memcpy(Reserve(s.size()), s.data(), s.size());
        size_ += s.size();
    }
    void Delimited(std::string_view s) {
        Varint(s.size());
        Raw(s);
    }
    // A length-delimited value written in place: BeginLength reserves one byte, EndLength writes the
    // length of what followed and moves the contents when the length needs more bytes.
    size_t BeginLength() {
        *Reserve(1) = '\0';
        return ++size_;
    }
    void EndLength(size_t start) {
        size_t length = size_ - start;
        if (length < 0x80) {
            bytes_[start - 1] = static_cast<char>(length);
            return;
        }
        InsertVarint(start - 1, length, 1);
    }
    // Writes v as a varint at offset, in place of the `replaced` bytes there.
    void InsertVarint(size_t offset, uint64_t v, size_t replaced) {
        char buffer[10];
        size_t n = 0;
        while (v >= 0x80) {
            buffer[n++] = static_cast<char>(v | 0x80);
            v >>= 7;
        }
        buffer[n++] = static_cast<char>(v);
        Reserve(n);
        char* at = bytes_.data() + offset;
        std::memmove(at + n, at + replaced, size_ - offset - replaced);
        std::memcpy(at, buffer, n);
        size_ = size_ + n - replaced;
    }

private:
    // Room for n more bytes; returns where they go.
    [[gnu::always_inline]] char* Reserve(size_t n) {
        if (bytes_.size() - size_ < n) Grow(n);
        return bytes_.data() + size_;
    }
    void Grow(size_t n) { bytes_.resize(std::max(bytes_.size() * 2, size_ + n + 64)); }

    std::string bytes_; // its size is the room; size_ counts what is written
    size_t size_ = 0;
};

} // namespace halvor::pb
