// Reproducible benchmark data: chat lines of mixed Chinese and Latin text and a sensitive-word list,
// drawn with a seeded generator from a frequency ranking of Chinese characters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace halvor::bench {

struct ChatCorpus {
    std::vector<std::string> lines; // UTF-8, without line breaks
    std::vector<std::string> words; // distinct, as a word list file would hold them
    std::size_t bytes = 0;          // total UTF-8 bytes of the lines
};

// About `targetBytes` of chat lines and `wordCount` words; the same seed gives the same data.
ChatCorpus MakeChatCorpus(std::size_t targetBytes, std::size_t wordCount, std::uint32_t seed);

} // namespace halvor::bench
