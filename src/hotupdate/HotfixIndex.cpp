#include "hotupdate/HotfixIndex.h"

#include <charconv>

#include "engine/io/SafePath.h"

namespace halvor {

std::string NameWithDigest(const std::string& name, const std::string& md5) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + "." + md5;
    return name.substr(0, dot) + "." + md5 + name.substr(dot);
}

std::optional<HotfixIndex> HotfixIndex::Parse(const std::string& text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<HotfixIndex> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    HotfixIndex index;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            std::size_t bar = line.find('|', from);
            fields.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos || fields.size() == 3) break;
            from = bar + 1;
        }
        if (fields.size() < 3) return fail("index line without name, digest and size: " + line);
        ResFileInfo info{fields[0], fields[1], 0, 0};
        const std::string& size = fields[2];
        auto [last, ec] = std::from_chars(size.data(), size.data() + size.size(), info.Size);
        if (ec != std::errc() || size.empty() || last != size.data() + size.size())
            return fail("index size is not an integer: " + line);
        // A name from the server becomes a path under the content root.
        if (!engine::IsSafeRelativePath(info.FileName))
            return fail("index name leaves the content root: " + info.FileName);
        if (index.byMd5_.count(info.Md5)) return fail("index digest listed twice: " + info.Md5);
        index.byMd5_.emplace(info.Md5, index.entries_.size());
        index.entries_.push_back(std::move(info));
    }
    return index;
}

const ResFileInfo* HotfixIndex::Find(const std::string& md5) const {
    auto it = byMd5_.find(md5);
    return it == byMd5_.end() ? nullptr : &entries_[it->second];
}

} // namespace halvor
