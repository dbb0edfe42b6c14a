// Feeds arbitrary text to the word list parser and compiles the words as the word tool does; the
// compiled file must load back into a matcher that answers every query as the one it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Log.h"
#include "moderation/IllegalWordsSearch.h"
#include "moderation/SensitiveWordUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto words = halvor::SensitiveWordUtils::ParseWordList(text);
    halvor::IllegalWordsSearch compiled;
    compiled.SetKeywords(words);
    const auto file = compiled.Save();
    halvor::IllegalWordsSearch loaded;
    loaded.Load(std::span<const std::uint8_t>(file));
    const std::string probes[] = {std::string(text),
                                  words.empty() ? std::string("x") : words.front() + " " + words.back()};
    for (const auto& probe : probes) {
        if (compiled.ContainsAny(probe) != loaded.ContainsAny(probe)) std::abort();
        if (compiled.Replace(probe) != loaded.Replace(probe)) std::abort();
    }
    return 0;
}
