// The matcher's answers: normalisation, word boundaries, match lists, masking and the optional filters.
#include <gtest/gtest.h>

#include "moderation/IllegalWordsSearch.h"
#include "wordfilter_fixtures.h"

namespace halvor {
namespace {

using wordfilter_test::Compile;
using wordfilter_test::Describe;
using Results = std::vector<std::string>;

struct BoundaryCase {
    const char* text;
    bool contains;
};

// An ASCII letter or digit directly beside the word rejects the match, while Chinese characters,
// spaces and brackets do not. The neighbour is judged in its original form: "abcd" is rejected but
// a full-width d after "abc" is accepted, although full-width letters inside the word do match.
TEST(WordFilterMatcher, AsciiWordNeedsBoundaries) {
    const IllegalWordsSearch search = Compile({"abc"});
    const BoundaryCase cases[] = {
        {"abc", true},   {" abc ", true},   {"(abc)", true}, {"中abc", true}, {"abc中", true},  {"xabc", false},
        {"abc1", false}, {"9abc", false},   {"abcd", false}, {"ABC", true},   {"ＡＢＣ", true}, {"ａbc", true},
        {"abcｄ", true}, {"x abc y", true}, {"abab", false}, {"ab c", false}, {"", false},      {"a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(search.ContainsAny(c.text), c.contains) << c.text;
}

TEST(WordFilterMatcher, NormalisationOfCharacters) {
    const IllegalWordsSearch search = Compile({});
    // Full-width forms U+FF01 to U+FF5E lie 0xFEE0 above ASCII: U+FF21 becomes 0x41, "A", and is
    // then lowered to "a". U+FF5F is just past that range and stays as it is, and so does a
    // capital letter outside ASCII.
    const std::pair<char16_t, char16_t> cases[] = {
        {u'A', u'a'},   {u'Z', u'z'},   {u'a', u'a'},   {u'5', u'5'},   {u'\u3000', u' '},      {u'Ａ', u'a'},
        {u'Ｚ', u'z'},  {u'ｑ', u'q'},  {u'！', u'!'},  {u'～', u'~'},  {u'０', u'0'},          {u'國', u'国'},
        {u'這', u'这'}, {u'国', u'国'}, {u'乾', u'乾'}, {u'龜', u'龟'}, {u'\uFF5F', u'\uFF5F'}, {u'Ä', u'Ä'},
    };
    for (auto [in, out] : cases) EXPECT_EQ(search.ToSenseWord(in), out) << int(in);

    // The two converters are switched separately. With the width converter off, lowering of ASCII
    // letters and simplification still work.
    IllegalWordsSearch plain = Compile({});
    plain.SetUseDBCcaseConverter(false);
    EXPECT_EQ(plain.ToSenseWord(u'Ａ'), u'Ａ');
    EXPECT_EQ(plain.ToSenseWord(u'A'), u'a');
    EXPECT_EQ(plain.ToSenseWord(u'國'), u'国');
    plain.SetUseSimplifiedChineseConverter(false);
    EXPECT_EQ(plain.ToSenseWord(u'國'), u'國');
}

// Words and text go through the same normalisation, so either spelling finds the other. Results
// report the stored simplified form and not the spelling in the list or the text.
TEST(WordFilterMatcher, TraditionalWordIsStoredSimplified) {
    const IllegalWordsSearch search = Compile({"壞蛋"});
    auto first = search.FindFirst("你這個坏蛋");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Keyword, "坏蛋");
    EXPECT_EQ(Describe(search.FindAll("壞蛋和坏蛋")), (Results{"坏蛋@0-1", "坏蛋@3-4"}));
}

TEST(WordFilterMatcher, OverlappingWordsInOrderOfEndPosition) {
    const IllegalWordsSearch search = Compile({"甲乙", "乙丙", "甲乙丙丁", "丙"});
    // Results are ordered by end position, and of two words ending at the same place the longer
    // comes first: both 乙丙 and 丙 end at 2. A longer word does not hide the shorter ones inside it.
    EXPECT_EQ(Describe(search.FindAll("甲乙丙丁")), (Results{"甲乙@0-1", "乙丙@1-2", "丙@2-2", "甲乙丙丁@0-3"}));
    EXPECT_EQ(Describe(search.FindAll("x甲乙x甲乙x")), (Results{"甲乙@1-2", "甲乙@4-5"}));
    auto first = search.FindFirst("天乙丙");
    ASSERT_TRUE(first);
    EXPECT_EQ(Describe({*first}), (Results{"乙丙@1-2"}));
    // SrcString is the whole text that was searched, not the matched part.
    EXPECT_EQ(first->SrcString, "天乙丙");
    EXPECT_TRUE(first->Success);
    EXPECT_FALSE(search.FindFirst("甲天乙"));
}

TEST(WordFilterMatcher, ShortcutTransitionsFollowTheLongestSuffix) {
    // "她们好" fails over from the branch "她们" to "们好" without going back to the root.
    const IllegalWordsSearch search = Compile({"她们的", "们好", "好人", "她"});
    EXPECT_EQ(Describe(search.FindAll("她们好人")), (Results{"她@0-0", "们好@1-2", "好人@2-3"}));
    // The other way out of the same branch: 她 is reported on the way and the search still goes on
    // to the longer word.
    EXPECT_EQ(Describe(search.FindAll("她们的")), (Results{"她@0-0", "她们的@0-2"}));
}

TEST(WordFilterMatcher, OneResultPerOccurrenceAtTheEndOfText) {
    // The last match is reported once even when characters outside the list follow it.
    const IllegalWordsSearch search = Compile({"甲乙", "ab"});
    EXPECT_EQ(Describe(search.FindAll("甲乙!")), (Results{"甲乙@0-1"}));
    EXPECT_EQ(Describe(search.FindAll("甲乙!!")), (Results{"甲乙@0-1"}));
    EXPECT_EQ(Describe(search.FindAll("ab.")), (Results{"ab@0-1"}));
    // The last character begins another candidate that is never completed. It must neither count
    // as a match nor repeat the earlier one.
    EXPECT_EQ(Describe(search.FindAll("甲乙甲")), (Results{"甲乙@0-1"}));
    EXPECT_EQ(search.Replace("甲乙!"), "**!");
}

TEST(WordFilterMatcher, RepeatedCharacterWordsCountEveryCharacter) {
    // From the third character on, the state loops through a shortcut cell; each repeat still
    // counts as one character of the match.
    const IllegalWordsSearch search = Compile({"哈哈"});
    // Matches may overlap, so four equal characters hold three matches, starting at 0, 1 and 2.
    EXPECT_EQ(Describe(search.FindAll("哈哈哈哈")), (Results{"哈哈@0-1", "哈哈@1-2", "哈哈@2-3"}));
    EXPECT_EQ(search.Replace("哈哈哈哈哈"), "*****");
}

// An emoji outside the basic plane takes two UTF-16 units, 0 and 1, so the word behind it starts
// at 2. Counting characters would give 1, and counting UTF-8 bytes would give 4.
TEST(WordFilterMatcher, PositionsAreUtf16CodeUnits) {
    const IllegalWordsSearch search = Compile({"坏蛋"});
    EXPECT_EQ(Describe(search.FindAll("😀坏蛋")), (Results{"坏蛋@2-3"}));
    EXPECT_EQ(search.Replace("😀坏蛋😀"), "😀**😀");
}

TEST(WordFilterMatcher, ReplaceMasksEachAcceptedMatchAndKeepsLength) {
    const IllegalWordsSearch search = Compile({"坏蛋", "abc", "甲乙丙"});
    // In the second case the last word stays, because the "x" before it breaks the boundary rule.
    // Replace therefore masks only matches that a search would also report.
    const std::pair<const char*, const char*> cases[] = {
        {"你是坏蛋吗", "你是**吗"}, {"坏蛋坏蛋", "****"}, {"ABC abc xabc", "*** *** xabc"},
        {"甲乙丙", "***"},          {"没有", "没有"},     {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(search.Replace(in), out) << in;
    EXPECT_EQ(search.Replace("坏蛋", u'#'), "##");
    // Length is kept in UTF-16 units, not in bytes: this mask takes three bytes in UTF-8, "#" only
    // one.
    EXPECT_EQ(search.Replace("坏蛋", u'口'), "口口");
}

// The text goes through UTF-16 and back, so ill-formed bytes change even where no word matches.
TEST(WordFilterMatcher, ReplaceGivesTheRestOfTheTextAsItsUtf16FormReadsBack) {
    const IllegalWordsSearch search = Compile({"坏蛋", "坏😀"});
    const std::pair<std::string, std::string> cases[] = {
        {"\xff坏蛋", "\xEF\xBF\xBD**"}, // an ill-formed byte reads as U+FFFD
        {"a\xC0坏蛋😀", "a\xEF\xBF\xBD**😀"},
        {"x坏😀y", "x***y"},                 // each code unit of a pair is masked
        {"坏蛋\xE4\xBD", "**\xEF\xBF\xBD"}, // a cut sequence at the end
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(search.Replace(in), out) << in;
    // A surrogate as the mask cannot stand alone in UTF-8.
    EXPECT_EQ(search.Replace("坏蛋", char16_t(0xD800)), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(WordFilterMatcher, SkipFilterStepsOverMarkedCharacters) {
    IllegalWordsSearch search = Compile({"坏蛋"});
    EXPECT_FALSE(search.ContainsAny("坏 蛋"));
    search.SetUseSkipWordFilter(true);
    // The match runs from its first to its last character, with the skipped ones inside: the space
    // at 1 makes the end 2 instead of 1.
    EXPECT_EQ(Describe(search.FindAll("坏 蛋")), (Results{"坏蛋@0-2"}));
    EXPECT_EQ(Describe(search.FindAll("大坏★。蛋")), (Results{"坏蛋@1-4"}));
    // Skipped characters inside the match are masked too, so three units are replaced here, while
    // the mark after the word stays.
    EXPECT_EQ(search.Replace("大坏，蛋!"), "大***!");
    EXPECT_FALSE(search.ContainsAny("坏x蛋"));

    // The given characters replace the default list and do not add to it, so the space stops being
    // skipped.
    search.SetSkipWords("x");
    EXPECT_TRUE(search.ContainsAny("坏x蛋"));
    EXPECT_FALSE(search.ContainsAny("坏 蛋"));
}

TEST(WordFilterMatcher, DuplicateFilterKeepsStateOnRepeats) {
    IllegalWordsSearch search = Compile({"甲乙丙"});
    EXPECT_FALSE(search.ContainsAny("甲乙乙丙"));
    search.SetUseDuplicateWordFilter(true);
    // The second 乙 leaves the search where it was, and the match still spans it, ending at 3. A
    // different character in that place breaks the word, as the last check shows.
    EXPECT_EQ(Describe(search.FindAll("甲乙乙丙")), (Results{"甲乙丙@0-3"}));
    EXPECT_EQ(Describe(search.FindAll("甲甲乙丙")), (Results{"甲乙丙@0-3"}));
    EXPECT_FALSE(search.ContainsAny("甲乙丁丙"));
}

TEST(WordFilterMatcher, CategoryFilterNeedsEveryBitOfTheFlag) {
    IllegalWordsSearch search = Compile({"坏蛋", "笨蛋"});
    // The masks belong to the words by position: 坏蛋 gets 0b011 and 笨蛋 gets 0b100.
    search.SetBlacklist({0b011, 0b100});
    search.SetUseBlacklistFilter(true);
    // A word is reported only if its mask contains all bits of the flag. For 0b101 the first word
    // shares just 0b001 and the second just 0b100, so neither is reported. A flag of 0 asks for
    // nothing and lets both through.
    const std::pair<std::int32_t, Results> cases[] = {
        {0b001, {"坏蛋@0-1"}}, {0b011, {"坏蛋@0-1"}},         {0b100, {"笨蛋@2-3"}},
        {0b101, {}},           {0, {"坏蛋@0-1", "笨蛋@2-3"}}, {IllegalWordsSearch::AllCategories, {}},
    };
    for (const auto& [flag, expected] : cases) EXPECT_EQ(Describe(search.FindAll("坏蛋笨蛋", flag)), expected) << flag;
    auto first = search.FindFirst("笨蛋", BlacklistType::Level03);
    ASSERT_TRUE(first);
    // The result carries the word's own mask, not the flag that was asked for.
    EXPECT_EQ(first->BlacklistType, 0b100);
    EXPECT_TRUE(search.ContainsAny("坏蛋", BlacklistType::Level02));

    search.SetBlacklist({0b1}); // the second word has no categories now
    EXPECT_FALSE(search.ContainsAny("笨蛋", BlacklistType::Level01));
}

TEST(WordFilterMatcher, RepeatsAndCaseVariantsCompileToOneWord) {
    const IllegalWordsSearch search = Compile({"Abc", "abc", "ＡＢＣ", "壞", "坏", ""});
    EXPECT_EQ(search.KeywordCount(), 3u);
    // A single result at each place shows that the variants share one word. The empty entry in the
    // list matches nowhere.
    EXPECT_EQ(Describe(search.FindAll("abc 坏")), (Results{"abc@0-2", "坏@4-4"}));
}

// A new object has no word list at all and refuses queries, so forgetting to load one cannot look
// like a text without matches.
TEST(WordFilterMatcher, QueriesWithoutWordListFail) {
    const IllegalWordsSearch search;
    EXPECT_FALSE(search.IsReady());
    EXPECT_THROW(search.ContainsAny("x"), std::runtime_error);
    EXPECT_THROW(search.FindFirst("x"), std::runtime_error);
    EXPECT_THROW(search.FindAll("x"), std::runtime_error);
    EXPECT_THROW(search.Replace("x"), std::runtime_error);
    EXPECT_THROW(search.Save(), std::runtime_error);
}

// An empty list, unlike no list, is a valid state: the object is ready, finds nothing and returns
// the text unchanged.
TEST(WordFilterMatcher, EmptyListMatchesNothing) {
    const IllegalWordsSearch search = Compile({});
    EXPECT_TRUE(search.IsReady());
    EXPECT_FALSE(search.ContainsAny("anything 任何"));
    EXPECT_EQ(search.Replace("abc"), "abc");
}

TEST(WordFilterMatcher, DefaultSkipListHas350DistinctCharacters) {
    const std::u16string_view list = IllegalWordsSearch::_skipList;
    EXPECT_EQ(list.size(), 350u);
    // The list itself is a read-only view, so a copy is sorted. Sorting brings equal characters
    // together, and adjacent_find then sees a duplicate wherever it stood.
    std::u16string sorted(list);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // No words are loaded: the skip list is available before SetKeywords, unlike the queries.
    const IllegalWordsSearch search;
    for (char16_t c : {u' ', u'\t', u'\n', u'，', u'。', u'【', u'α', u'Ω', u'Ⅻ', u'①', u'⑴', u'⒈', u'≠', u'￥', u'→',
                       u'★', u'─', u'╋'})
        EXPECT_TRUE(search.IsSkipCharacter(c)) << int(c);
    // The last of these looks like a punctuation mark but is a Chinese character, so it must not
    // be skipped.
    for (char16_t c : {u'a', u'0', u'中', u'丶'}) EXPECT_FALSE(search.IsSkipCharacter(c)) << int(c);
}

} // namespace
} // namespace halvor
