// The scripts' entry points (SensitiveWordUtils, StringUtils) and the text helpers under them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "hotupdate/index/ResourceFileMgr.h"
#include "moderation/SensitiveWordUtils.h"
#include "moderation/StringUtils.h"
#include "moderation/TraditionalToSimplifiedTable.h"
#include "moderation/Utf16Codec.h"
#include "wordfilter_fixtures.h"

namespace halvor {
namespace {

using wordfilter_test::Compile;

class WordFilterUtils : public ::testing::Test {
protected:
    void SetUp() override {
        // Init takes the bytes of a compiled word file, so the list is compiled and saved in
        // memory first. The matcher behind the static calls outlives a test, so SetUp loads this
        // list again before each one.
        const auto bytes = Compile({"坏蛋", "damn", "甲乙丙"}).Save();
        ASSERT_TRUE(SensitiveWordUtils::Init(bytes));
    }
};

// A text with Chinese characters is matched without its Latin letters, digits and certain marks,
// so 坏a蛋 and 坏《》蛋 are hits while the damn in 你damn了 is gone. A tab, ★ or another Chinese character
// still splits a word, as in 甲乙丁丙. Text without Chinese is matched ignoring case.
TEST_F(WordFilterUtils, CheckIgnoresLatinInsideChineseText) {
    const std::pair<const char*, bool> cases[] = {
        {"你是坏蛋", true}, {"你是坏a蛋", true}, {"坏1蛋", true},    {"坏 蛋", true},     {"坏，蛋", true},
        {"坏～蛋", true},   {"坏丶蛋", true},    {"坏《》蛋", true}, {"坏“蛋”", true},    {"坏\t蛋", false},
        {"坏★蛋", false},   {"damn", true},      {"oh damn!", true}, {"你damn了", false}, {"DAMN", true},
        {"甲-乙_丙", true}, {"甲乙丁丙", false}, {"", false},        {"hello", false},
    };
    engine::Log::SetEcho(false);
    for (auto [text, expected] : cases) EXPECT_EQ(SensitiveWordUtils::IsContaintSensitiveWord(text), expected) << text;
}

// The log names the listed word, not the text that matched: 坏x蛋 and 坏蛋 give the same line, one per
// occurrence.
TEST_F(WordFilterUtils, CheckLogsEachWordFound) {
    std::vector<std::string> lines;
    const int token =
        engine::Log::AddListener([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(SensitiveWordUtils::IsContaintSensitiveWord("坏x蛋和坏蛋"));
    EXPECT_FALSE(SensitiveWordUtils::IsContaintSensitiveWord("好人"));
    // The listener holds a reference to lines, so it must go before lines does.
    engine::Log::RemoveListener(token);
    EXPECT_EQ(lines, (std::vector<std::string>{"敏感词:坏蛋", "敏感词:坏蛋"}));
}

// One Chinese character is enough to switch cleaning on; without one the text comes back
// unchanged, spaces and punctuation included.
TEST_F(WordFilterUtils, CleaningOnlyTouchesChineseText) {
    EXPECT_EQ(SensitiveWordUtils::CleanForCheck("Hi, 你好 A1!"), "你好");
    EXPECT_EQ(SensitiveWordUtils::CleanForCheck("Hi, there 1!"), "Hi, there 1!");
    EXPECT_EQ(SensitiveWordUtils::CleanForCheck("丶～ 是"), "是");
    EXPECT_EQ(SensitiveWordUtils::CleanForCheck("[x]^—―（）…￥《》?？:：•`·、。，；,.;\"‘’“”中"), "中");
    EXPECT_EQ(SensitiveWordUtils::CleanForCheck("中{}|/\\'\t"), "中{}|/\\'\t");
}

// Unlike the check, these calls do not clean the text first, so 坏x蛋 is no hit.
TEST_F(WordFilterUtils, QueriesOnTheRawText) {
    EXPECT_EQ(SensitiveWordUtils::GetSensitiveWord("坏蛋damn坏蛋 damn"),
              (std::vector<std::string>{"坏蛋", "damn", "坏蛋", "damn"}));
    EXPECT_TRUE(SensitiveWordUtils::GetSensitiveWord("坏x蛋").empty());
    EXPECT_EQ(SensitiveWordUtils::ReplaceSensitiveWord("你是坏蛋吗", "*"), "你是**吗");
    // Only the first character of the replacement is used, once per matched character: four
    // letters give ####.
    EXPECT_EQ(SensitiveWordUtils::ReplaceSensitiveWord("DAMN it", "#!"), "#### it");
    EXPECT_EQ(SensitiveWordUtils::ReplaceSensitiveWord("坏蛋", "口"), "口口");
    EXPECT_THROW(SensitiveWordUtils::ReplaceSensitiveWord("坏蛋", ""), std::invalid_argument);
    // First means earliest in the text: 甲乙丙 wins although 坏蛋 comes earlier in the word list.
    EXPECT_EQ(SensitiveWordUtils::FindFirst("好甲乙丙坏蛋"), std::optional<std::string>("甲乙丙"));
    EXPECT_EQ(SensitiveWordUtils::FindFirst("好人"), std::nullopt);
}

// A failed Init also discards the matcher loaded before it; the calls then throw instead of
// answering from the old list, until an Init succeeds.
TEST(WordFilterUtilsInit, FailedInitLeavesNoMatcher) {
    wordfilter_test::QuietLog();
    const auto good = Compile({"坏蛋"}).Save();
    ASSERT_TRUE(SensitiveWordUtils::Init(good));
    EXPECT_TRUE(SensitiveWordUtils::IsContaintSensitiveWord("坏蛋"));

    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 100);
    EXPECT_THROW(SensitiveWordUtils::Init(truncated), WordFileError);
    EXPECT_THROW(SensitiveWordUtils::IsContaintSensitiveWord("坏蛋"), std::runtime_error);
    EXPECT_THROW(SensitiveWordUtils::GetSensitiveWord("坏蛋"), std::runtime_error);
    EXPECT_THROW(SensitiveWordUtils::ReplaceSensitiveWord("坏蛋", "*"), std::runtime_error);
    EXPECT_THROW(SensitiveWordUtils::FindFirst("坏蛋"), std::runtime_error);
    EXPECT_THROW(SensitiveWordUtils::Init(std::vector<std::uint8_t>{}), WordFileError);

    ASSERT_TRUE(SensitiveWordUtils::Init(good));
    EXPECT_EQ(SensitiveWordUtils::FindFirst("坏蛋"), std::optional<std::string>("坏蛋"));
}

TEST(WordFilterUtilsInit, ReadsTheWordFileThroughTheResourceIndex) {
    wordfilter_test::QuietLog();
    const auto path =
        std::filesystem::temp_directory_path() / ("wordfilter_init_" + std::to_string(::getpid()) + ".iws");
    Compile({"坏蛋"}).Save(path);
    ResourceFileMap map;
    auto info = std::make_shared<ResourceFileInfo>();
    // The index leads from the name a script uses to the path on disk, so Init is given this name
    // and reads the file at LoadPath.
    info->FileName = "lua/IllegalBit.iws";
    info->LoadPath = path.string();
    map.Add(info);
    ResourceFileMgr::Init(std::move(map));

    EXPECT_TRUE(SensitiveWordUtils::Init("lua/IllegalBit.iws"));
    EXPECT_TRUE(SensitiveWordUtils::IsContaintSensitiveWord("坏蛋"));
    EXPECT_THROW(SensitiveWordUtils::Init("lua/Missing.iws"), WordFileError);
    EXPECT_THROW(SensitiveWordUtils::IsContaintSensitiveWord("坏蛋"), std::runtime_error);
    std::filesystem::remove(path);
    // The index is shared static state; an empty one keeps later tests from a path that was just
    // deleted.
    ResourceFileMgr::Init(ResourceFileMap{});
}

// The half-width ~ counts as a Chinese mark while the full-width ～ does not, the reverse of what
// the commas suggest.
TEST(WordFilterStringUtils, ChineseMarks) {
    const std::pair<const char*, bool> cases[] = {
        {"你好，", true}, {"。", true},    {"~", true},      {"【", true},  {"￥", true}, {"“", true},
        {"hello", false}, {"你好", false}, {",.;?!", false}, {"～", false}, {"", false},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(StringUtils::ContainChineseMark(text), expected) << text;
}

// An invalid byte such as 0xFF decodes to U+FFFD, and that character counts as emoji too; ☺, a
// single UTF-16 unit, does not.
TEST(WordFilterStringUtils, Emoji) {
    const std::pair<const char*, bool> cases[] = {
        {"😀", true},         {"ok 👍", true}, {"\xEF\xBF\xBD", true}, {"\xFF", true}, {"☺", false},
        {"abc 中文", false}, {"", false},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(StringUtils::ContainEmoj(text), expected) << text;
}

// Empty pieces between bars are skipped, and only the first colon splits, so c:3:4 gives 3:4. Keys
// and values are trimmed, the key before the duplicate test, so " a " collides with a.
TEST(WordFilterStringUtils, ParseDictionary) {
    const auto map = StringUtils::ParseDictionary("a:1|b: 2||c:3:4|");
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"c", "3:4"}}));
    EXPECT_TRUE(StringUtils::ParseDictionary("").empty());
    EXPECT_EQ(StringUtils::ParseDictionary(" 名字 :\u3000张三 ").at("名字"), "张三");
    EXPECT_THROW(StringUtils::ParseDictionary("a:1|b"), std::invalid_argument);
    EXPECT_THROW(StringUtils::ParseDictionary("a:1|a:2"), std::invalid_argument);
    EXPECT_THROW(StringUtils::ParseDictionary("a:1| a :2"), std::invalid_argument);
}

TEST(WordFilterText, TraditionalToSimplifiedTable) {
    // One entry per character from U+4E00 (一) to U+9FA5 (龥): 0x9FA5 - 0x4E00 + 1 = 20902. 々 and a
    // lie outside that range and come back unchanged.
    EXPECT_EQ(std::u16string_view(TraditionalToSimplifiedTable::Entries).size(), 20902u);
    const std::pair<char16_t, char16_t> cases[] = {
        {u'國', u'国'}, {u'這', u'这'}, {u'發', u'发'}, {u'經', u'经'}, {u'龍', u'龙'}, {u'愛', u'爱'},
        {u'一', u'一'}, {u'国', u'国'}, {u'龥', u'龥'}, {u'々', u'々'}, {u'a', u'a'},
    };
    for (auto [in, out] : cases) EXPECT_EQ(TraditionalToSimplifiedTable::Convert(in), out) << int(in);
}

TEST(WordFilterText, Utf8RoundTripAndReplacement) {
    // 😀 is U+1F600; less 0x10000 that is 0xF600, whose upper ten bits 0x3D give 0xD83D and lower
    // ten 0x200 give 0xDE00.
    EXPECT_EQ(Utf16Codec::FromUtf8("a中😀"), (std::u16string{u'a', u'中', 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16Codec::ToUtf8(u"a中😀"), "a中😀");
    EXPECT_EQ(Utf16Codec::FromUtf8("\xE4\xB8"), u"\uFFFD");                 // cut short
    EXPECT_EQ(Utf16Codec::FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");           // overlong
    EXPECT_EQ(Utf16Codec::FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // encoded surrogate
    EXPECT_EQ(Utf16Codec::ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
    char16_t unit;
    std::u16string read;
    for (Utf8Reader reader("a中😀\xFF"); reader.Next(unit);) read.push_back(unit);
    EXPECT_EQ(read, (std::u16string{u'a', u'中', 0xD83D, 0xDE00, 0xFFFD}));
    EXPECT_EQ(Utf16Codec::Trim("\u3000 \t中 文\u00A0\n"), "中 文");
    EXPECT_EQ(Utf16Codec::Trim("   "), "");
}

} // namespace
} // namespace halvor
