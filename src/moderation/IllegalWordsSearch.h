// The sensitive-word matcher: character normalisation, the optional skip, repeat and category
// filters, and the four queries (contains, first, all, replace) over one left-to-right scan.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moderation/BaseSearchEx.h"
#include "moderation/BlacklistType.h"
#include "moderation/IllegalWordsSearchResult.h"

namespace halvor {

class IllegalWordsSearch : public BaseSearchEx {
public:
    // The default skip characters (350 UTF-16 code units): white space, ASCII, CJK and full-width
    // punctuation and brackets, Greek letters, Roman numerals, numbered forms, mathematical and
    // currency signs, arrows, geometric shapes and box drawing.
    static const std::u16string_view _skipList;

    static constexpr std::int32_t AllCategories = static_cast<std::int32_t>(BlacklistType::All);

    IllegalWordsSearch();

    // Normalises every word, drops repeats (the first one stays, order kept) and compiles them.
    void SetKeywords(const std::vector<std::string>& keywords);
    // Replaces the skip marks with the code units of `skipList`.
    void SetSkipWords(std::string_view skipList);
    // One category bit set per word index.
    void SetBlacklist(std::vector<std::int32_t> blacklist);

    bool ContainsAny(std::string_view text, std::int32_t flag = AllCategories) const;
    bool ContainsAny(std::string_view text, BlacklistType type) const;
    std::optional<IllegalWordsSearchResult> FindFirst(std::string_view text, std::int32_t flag = AllCategories) const;
    std::optional<IllegalWordsSearchResult> FindFirst(std::string_view text, BlacklistType type) const;
    std::vector<IllegalWordsSearchResult> FindAll(std::string_view text, std::int32_t flag = AllCategories) const;
    std::vector<IllegalWordsSearchResult> FindAll(std::string_view text, BlacklistType type) const;
    // `text` with every accepted match masked, character by character, by `replaceChar`.
    std::string Replace(std::string_view text, char16_t replaceChar = u'*', std::int32_t flag = AllCategories) const;
    std::string Replace(std::string_view text, char16_t replaceChar, BlacklistType type) const;

    // The normalised form of one UTF-16 code unit, as used for words and texts alike.
    char16_t ToSenseWord(char16_t c) const;

    bool UseSkipWordFilter() const { return _useSkipWordFilter; }
    void SetUseSkipWordFilter(bool on) { _useSkipWordFilter = on; }
    bool UseDuplicateWordFilter() const { return _useDuplicateWordFilter; }
    void SetUseDuplicateWordFilter(bool on) { _useDuplicateWordFilter = on; }
    bool UseBlacklistFilter() const { return _useBlacklistFilter; }
    void SetUseBlacklistFilter(bool on) { _useBlacklistFilter = on; }
    bool UseDBCcaseConverter() const { return _useDBCcaseConverter; }
    void SetUseDBCcaseConverter(bool on);
    bool UseSimplifiedChineseConverter() const { return _useSimplifiedChineseConverter; }
    void SetUseSimplifiedChineseConverter(bool on);

    bool IsSkipCharacter(char16_t c) const { return _skipBitArray[c] != 0; }

protected:
    void WriteSettings(WordFileWriter& writer) const override;
    void ReadSettings(WordFileReader& reader) override;
    void OnAutomatonChanged() override;

private:
    enum class Next { Continue, NextList, Stop };
    // One left-to-right pass over the UTF-16 code units of `text`; `sink` hears every accepted match.
    template <class Sink> void Scan(std::string_view text, std::int32_t flag, Sink&& sink) const;
    template <class Sink>
    bool Evaluate(std::int32_t list, int end, bool gluedAfter, const std::uint8_t* marks, std::int32_t flag,
                  Sink& sink) const;
    std::int32_t CategoriesOf(std::int32_t word) const;
    IllegalWordsSearchResult MakeResult(std::int32_t word, int start, int end, std::string_view src) const;
    void RebuildSenseCodes();

    bool _useSkipWordFilter = false;
    std::vector<std::uint8_t> _skipBitArray;
    bool _useDuplicateWordFilter = false;
    bool _useBlacklistFilter = false;
    std::vector<std::int32_t> _blacklist;
    bool _useDBCcaseConverter = true;
    bool _useSimplifiedChineseConverter = true;

    // _dict[ToSenseWord(c)] for every code unit c: normalisation and code look-up in one read.
    std::vector<std::int32_t> _senseCode;
};

} // namespace halvor
