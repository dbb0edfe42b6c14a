// A content index ("files.txt") parsed for the hot update: its entries by digest, in listed order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/ResFileInfo.h"

namespace halvor {

// Where a content server keeps an indexed file: the digest inserted before the last "." of the name
// when that "." is not its first character, otherwise appended ("asset/ui_main.content" with abc ->
// "asset/ui_main.abc.content", "asset/asset" -> "asset/asset.abc").
std::string NameWithDigest(const std::string& name, const std::string& md5);

class HotfixIndex {
public:
    // More entries than any real game ships: a longer index is refused before it costs memory.
    static constexpr std::size_t MaxEntries = 200000;

    // Lines split at CR and LF (empty pieces dropped), fields at "|": name, digest, size; more fields
    // are ignored. Nothing (with the reason in `error`) when a line has fewer than three fields, a size
    // is not a decimal 64-bit integer, a digest or a name occurs twice, a name would leave the content
    // root, or there are more than MaxEntries lines.
    static std::optional<HotfixIndex> Parse(const std::string& text, std::string* error);

    const ResFileInfo* Find(const std::string& md5) const;
    bool Contains(const std::string& md5) const { return Find(md5) != nullptr; }
    const std::vector<ResFileInfo>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<ResFileInfo> entries_;
    // Positions in entries_ sorted by digest: a few bytes an entry where a hash map costs a node and a
    // second copy of the digest.
    std::vector<std::uint32_t> byMd5_;
};

} // namespace halvor
