// The scripts' entry point to the sensitive-word filter: load the compiled word file, then ask
// whether a text holds forbidden words, which ones, the first one, or the text with them masked.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "moderation/IllegalWordsSearch.h"

namespace halvor {

class SensitiveWordUtils {
public:
    // The flag every query of the shell uses: all 31 categories.
    static constexpr std::int32_t QueryFlag = 2147483647;

    // Reads the word file through the resource index and loads it (below).
    static bool Init(const std::string& sensitiveWordPath);
    // Loads a matcher from the bytes of a compiled word file and makes it current. Throws the
    // reader's error on a bad file; the previous matcher is gone either way.
    static bool Init(std::span<const std::uint8_t> wordFile);

    // Cleans the text (mixed Chinese text loses ASCII letters, digits and listed punctuation),
    // then asks whether it contains any word; logs each word found when it does.
    static bool IsContaintSensitiveWord(std::string_view beforetxt);
    static std::vector<std::string> GetSensitiveWord(std::string_view txt);
    // Masks with the first UTF-16 code unit of `replaceChar`.
    static std::string ReplaceSensitiveWord(std::string_view txt, std::string_view replaceChar);
    static std::optional<std::string> FindFirst(std::string_view txt);

    // Development tool: compiles a word list (UTF-8, one word a line) into the word file at
    // `wordBitFilePath`, by default "IllegalBit.iws" in the script root folder.
    static void UpdateSensitveWordBitFile(const std::string& keyWordFilePath);
    static void UpdateSensitveWordBitFile(const std::string& keyWordFilePath,
                                          const std::filesystem::path& wordBitFilePath);
    static std::string _DisableWordBitFilePath();
    // The words of a word list's text: one a line (any line break), trimmed, a leading BOM dropped.
    static std::vector<std::string> ParseWordList(std::string_view text);

    // The text that IsContaintSensitiveWord searches.
    static std::string CleanForCheck(std::string_view text);

private:
    static const IllegalWordsSearch& Search();

    static std::unique_ptr<IllegalWordsSearch> _search;
};

} // namespace halvor
