// Small helpers shared by the word-filter tests: a quiet log and compact views of match results.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Log.h"
#include "moderation/IllegalWordsSearch.h"

namespace halvor::wordfilter_test {

inline void QuietLog() { engine::Log::SetEcho(false); }

inline IllegalWordsSearch Compile(const std::vector<std::string>& words) {
    QuietLog();
    IllegalWordsSearch search;
    search.SetKeywords(words);
    return search;
}

// "word@start-end" for each result, in order.
inline std::vector<std::string> Describe(const std::vector<IllegalWordsSearchResult>& results) {
    std::vector<std::string> out;
    for (const auto& r : results)
        out.push_back(r.Keyword + "@" + std::to_string(r.Start) + "-" + std::to_string(r.End));
    return out;
}

} // namespace halvor::wordfilter_test
