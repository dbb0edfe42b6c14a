// Fuzzes the word file reader: any bytes must either load into a matcher that answers queries
// safely, or be refused with WordFileError.
//
// The first input byte picks the mode. Even: the rest is a whole word file. Odd: the rest patches a
// valid compiled file (4-byte offset, 1-byte value, repeated) and may cut it short, which reaches
// the later fields that a file built from nothing would rarely get to.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Log.h"
#include "moderation/IllegalWordsSearch.h"

namespace {

const std::vector<std::uint8_t>& ValidFile() {
    static const std::vector<std::uint8_t> bytes = [] {
        engine::Log::SetEcho(false);
        halvor::IllegalWordsSearch search;
        search.SetKeywords({"坏蛋", "笨蛋", "damn", "ab", "b", "哈哈", "她们的", "们好", "好人", "國家"});
        return search.Save();
    }();
    return bytes;
}

void Query(const halvor::IllegalWordsSearch& search) {
    static const char* texts[] = {"", "坏蛋", "ab b abab", "哈哈哈哈", "她们好人 damn!", "😀国家\xFF", "x"};
    for (const char* text : texts) {
        search.ContainsAny(text);
        search.FindAll(text);
        search.Replace(text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> file;
    if ((data[0] & 1) == 0) {
        file.assign(data + 1, data + size);
    } else {
        file = ValidFile();
        std::size_t pos = 1;
        for (; pos + 5 <= size; pos += 5) {
            const std::uint32_t offset =
                data[pos] | (data[pos + 1] << 8) | (data[pos + 2] << 16) | (std::uint32_t(data[pos + 3]) << 24);
            file[offset % file.size()] = data[pos + 4];
        }
        if (pos < size) file.resize(file.size() * data[pos] / 256); // leftover byte: cut
    }
    halvor::IllegalWordsSearch search;
    try {
        search.Load(std::span<const std::uint8_t>(file));
    } catch (const halvor::WordFileError&) {
        return 0;
    }
    Query(search);
    return 0;
}
