/*
 * Turns index text into entries that can be looked up by digest. Parse cuts the text into lines
 * and fields, checks each entry as it is added, and then looks for duplicates over the whole list.
 * The entries keep their listed order; sorting is done on arrays of positions, one of which stays
 * in the index and serves Find. A failure at any point returns nothing, so a caller never holds a
 * partly filled index.
 */
#include "hotupdate/HotfixIndex.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/io/SafePath.h"

namespace halvor {

std::string NameWithDigest(const std::string& name, const std::string& md5) {
    std::size_t dot = name.rfind('.');
    // A leading "." does not count as an extension: ".cfg" with abc becomes ".cfg.abc".
    if (dot == std::string::npos || dot == 0) return name + "." + md5;
    return name.substr(0, dot) + "." + md5 + name.substr(dot);
}

namespace {

using Field = std::string ResFileInfo::*;

std::vector<std::uint32_t> SortedBy(const std::vector<ResFileInfo>& entries, Field field) {
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return entries[a].*field < entries[b].*field; });
    return order;
}

// A value of `field` that two entries share, found in positions sorted by it.
const std::string* ListedTwice(const std::vector<ResFileInfo>& entries, const std::vector<std::uint32_t>& order,
                               Field field) {
    // Only neighbours are compared, so `order` must be sorted by this same field; equal values
    // then stand side by side.
    auto same = std::adjacent_find(order.begin(), order.end(),
                                   [&](auto a, auto b) { return entries[a].*field == entries[b].*field; });
    return same == order.end() ? nullptr : &(entries[*same].*field);
}

} // namespace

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
        std::string_view line(text.data() + at, end - at);
        // Steps over one separator only; the LF of a CR LF pair yields an empty piece, which is
        // dropped below.
        at = end + 1;
        if (line.empty()) continue;
        if (index.entries_.size() == MaxEntries)
            return fail("index lists more than " + std::to_string(MaxEntries) + " files");
        std::string_view fields[3];
        std::size_t count = 0;
        for (std::size_t from = 0;;) {
            std::size_t bar = line.find('|', from);
            fields[count++] = line.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from);
            // Stopping at the third field keeps `count` inside the array: "a|b|5|x" gives size "5"
            // and ignores "x".
            if (bar == std::string_view::npos || count == 3) break;
            from = bar + 1;
        }
        if (count < 3) return fail("index line without name, digest and size: " + std::string(line));
        ResFileInfo info{std::string(fields[0]), std::string(fields[1]), 0, 0};
        std::string_view size = fields[2];
        auto [last, ec] = std::from_chars(size.data(), size.data() + size.size(), info.Size);
        // from_chars stops at the first character that is no digit, so "12k" would read as 12;
        // requiring `last` to be the end refuses it.
        if (ec != std::errc() || size.empty() || last != size.data() + size.size())
            return fail("index size is not an integer: " + std::string(line));
        // A name from the server becomes a path under the content root.
        if (!engine::IsSafeRelativePath(info.FileName))
            return fail("index name leaves the content root: " + info.FileName);
        index.entries_.push_back(std::move(info));
    }
    index.entries_.shrink_to_fit();
    // One entry per name and per digest: a second line would install one file over the other.
    const auto& entries = index.entries_;
    if (auto name = ListedTwice(entries, SortedBy(entries, &ResFileInfo::FileName), &ResFileInfo::FileName))
        return fail("index name listed twice: " + *name);
    // Find's binary search relies on this order, so entries_ must not change after it is built.
    index.byMd5_ = SortedBy(entries, &ResFileInfo::Md5);
    if (auto md5 = ListedTwice(entries, index.byMd5_, &ResFileInfo::Md5))
        return fail("index digest listed twice: " + *md5);
    return index;
}

const ResFileInfo* HotfixIndex::Find(const std::string& md5) const {
    auto it = std::lower_bound(byMd5_.begin(), byMd5_.end(), md5,
                               [this](std::uint32_t i, const std::string& key) { return entries_[i].Md5 < key; });
    // lower_bound gives the first digest not less than the key: with b and d listed, a search for
    // c lands on d, so equality is checked too. The pointer is valid only as long as the index's
    // entries.
    return it == byMd5_.end() || entries_[*it].Md5 != md5 ? nullptr : &entries_[*it];
}

} // namespace halvor
