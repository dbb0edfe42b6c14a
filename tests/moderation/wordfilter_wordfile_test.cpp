// The compiled word file: its exact bytes, reading back what was written, and refusing damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "moderation/IllegalWordsSearch.h"
#include "moderation/SensitiveWordUtils.h"
#include "wordfilter_fixtures.h"

namespace halvor {
namespace {

using wordfilter_test::Compile;
using wordfilter_test::Describe;
using Bytes = std::vector<std::uint8_t>;

// The word file of a matcher, spelled out field by field independently of the writer.
struct FileImage {
    std::vector<std::string> words;
    std::vector<std::int32_t> guides; // flattened: count, then length + indices per list
    // Three parallel arrays, one entry per cell: the code that leads into the cell, the base its
    // own children are counted from, and the index of its output list, 0 for none.
    std::vector<std::int32_t> key, next, check;
    // One code per UTF-16 unit, hence 65536 entries; 0 stands for a character in no word.
    std::vector<std::int32_t> dict = std::vector<std::int32_t>(65536, 0);
    bool skipOn = false;
    std::vector<std::uint8_t> skip;
    bool duplicateOn = false, blacklistOn = false;
    std::vector<std::int32_t> blacklist;
    bool dbc = true, simplified = true;

    static void Int(Bytes& out, std::int32_t v) {
        // Little-endian; the cast to unsigned makes the shift of a negative value well defined, so
        // -1 gives four 0xFF bytes.
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
    }
    static void Ints(Bytes& out, const std::vector<std::int32_t>& values) {
        // The prefix counts bytes, not values: the eight guides of AbAndB are stored behind a 32.
        Int(out, static_cast<std::int32_t>(values.size() * 4));
        for (auto v : values) Int(out, v);
    }
    Bytes Build() const {
        Bytes out;
        Int(out, static_cast<std::int32_t>(words.size()));
        for (const auto& w : words) {
            // A length below 128 fits in one byte of the seven-bit encoding; a longer word would
            // need a second byte, which Build does not write.
            EXPECT_LT(w.size(), 128u);
            out.push_back(static_cast<std::uint8_t>(w.size()));
            out.insert(out.end(), w.begin(), w.end());
        }
        Ints(out, guides);
        Ints(out, key);
        Ints(out, next);
        Ints(out, check);
        Ints(out, dict);
        out.push_back(skipOn);
        Int(out, static_cast<std::int32_t>(skip.size()));
        out.insert(out.end(), skip.begin(), skip.end());
        out.push_back(duplicateOn);
        out.push_back(blacklistOn);
        Ints(out, blacklist);
        out.push_back(dbc);
        out.push_back(simplified);
        return out;
    }
};

// {"ab", "b"}: b is heavier (it stands inside a word) and takes the middle code 1, a gets 2. The
// root sits at base 0, "a" at base 2; "ab" also ends "b", so its list holds both words.
FileImage AbAndB() {
    FileImage f;
    f.words = {"ab", "b"};
    // Count 3, then the lists {0}, {1} and {0, 1}, each behind its length. The check array picks
    // one by index; 0 there means no output, as in cell 2, where only a has been read.
    f.guides = {3, 1, 0, 1, 1, 2, 0, 1};
    // Reading ab: a has code 2, so cell 0 + 2 = 2, whose key is 2; its base 2 plus code 1 for b is
    // cell 3, whose key is 1 and whose check 2 names the list of both words. A lone b goes from
    // the root to cell 1 and list 1.
    f.key = {0, 1, 2, 1, 0, 0};
    f.next = {0, 0, 2, 0, 0, 0};
    f.check = {0, 1, 0, 2, 0, 0};
    f.dict['a'] = 2;
    f.dict['b'] = 1;
    f.skip.assign(65536, 0);
    for (char16_t c : IllegalWordsSearch::_skipList) f.skip[c] = 1;
    return f;
}

TEST(WordFilterFile, CompiledBytesAreExact) {
    const IllegalWordsSearch search = Compile({"ab", "b"});
    const Bytes expected = AbAndB().Build();
    const Bytes actual = search.Save();
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected);
    // The tool's own settings: no skip, repeat or category filter; both foldings on.
    const std::size_t tail = actual.size() - 8;
    // In order: repeat filter off, category filter off, a category block of 0 bytes, both foldings
    // on.
    EXPECT_EQ(Bytes(actual.begin() + tail, actual.end()), (Bytes{0, 0, 0, 0, 0, 0, 1, 1}));
    // Back over the 65536 marks and their 4-byte count to the flag that turns skipping on.
    EXPECT_EQ(actual[tail - 65536 - 4 - 1], 0);
}

TEST(WordFilterFile, LongWordLengthIsSevenBitEncoded) {
    std::string word;
    for (int i = 0; i < 50; ++i) word += "中";
    const Bytes bytes = Compile({word}).Save();
    EXPECT_EQ(bytes[4], 0x96); // 150 bytes: 0x16 | 0x80, then 0x01
    EXPECT_EQ(bytes[5], 0x01);
    IllegalWordsSearch back;
    back.Load(bytes);
    EXPECT_TRUE(back.ContainsAny(word));
}

// A deterministic mixed list: Chinese words (some traditional), Latin words, repeats, an empty line.
std::vector<std::string> MixedWords() {
    const std::u16string chars =
        u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可里后小么心多天"
        u"而能好都然没日于起還發成事只作當想看文無開手十用主行方又如前所本見經頭面";
    // mt19937 gives the same numbers for a seed on all platforms, so two calls return the same
    // list.
    std::mt19937 rng(20261222);
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i) {
        std::u16string w;
        const int length = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < length; ++k) w.push_back(chars[rng() % chars.size()]);
        std::string utf8;
        // The three-byte form fits only U+0800 to U+FFFF, which holds for the characters above: 中,
        // U+4E2D, becomes E4 B8 AD. A character added from outside that range would come out
        // wrong.
        for (char16_t c : w) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
        words.push_back(utf8);
    }
    for (const char* latin : {"damn", "Fool", "abc", "xyz1", "ok", "GG", "noob", "ａｂｃ"}) words.push_back(latin);
    words.push_back("");
    words.push_back(words[7]);
    return words;
}

std::vector<std::string> MixedTexts() {
    const std::vector<std::string> pieces = {"你好", "我們", "的人", "damn", " ", "!",        "GG",
                                             "abc1", "xyz1", "大家", "好人", "😀", "ＦＯＯＬ", "時間",
                                             "，",   "國",   "noob", "a",    "了"};
    std::mt19937 rng(7);
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i) {
        std::string t;
        const int count = static_cast<int>(rng() % 12);
        for (int k = 0; k < count; ++k) t += pieces[rng() % pieces.size()];
        texts.push_back(t);
    }
    return texts;
}

void ExpectSameAnswers(const IllegalWordsSearch& a, const IllegalWordsSearch& b) {
    // MixedTexts is seeded afresh per call, so both matchers and the hit count in the test below
    // see the same 400 texts.
    for (const auto& text : MixedTexts()) {
        EXPECT_EQ(Describe(a.FindAll(text)), Describe(b.FindAll(text))) << text;
        EXPECT_EQ(a.Replace(text), b.Replace(text)) << text;
        EXPECT_EQ(a.ContainsAny(text), b.ContainsAny(text)) << text;
    }
}

TEST(WordFilterFile, ReadBackAnswersAsTheWriter) {
    const IllegalWordsSearch written = Compile(MixedWords());
    const Bytes bytes = written.Save();
    IllegalWordsSearch read;
    read.Load(bytes);
    EXPECT_EQ(read.KeywordCount(), written.KeywordCount());
    EXPECT_EQ(read.CellCount(), written.CellCount());
    // Saving what was read must give the same bytes, which catches a field that Load drops even
    // where the answers would not show it.
    EXPECT_TRUE(read.Save() == bytes);
    ExpectSameAnswers(written, read);

    std::size_t matched = 0;
    for (const auto& text : MixedTexts()) matched += written.ContainsAny(text);
    EXPECT_GT(matched, 100u); // the texts do exercise the list
}

TEST(WordFilterFile, SettingsTravelWithTheFile) {
    IllegalWordsSearch written = Compile({"坏蛋", "笨蛋"});
    written.SetUseSkipWordFilter(true);
    written.SetUseDuplicateWordFilter(true);
    written.SetUseBlacklistFilter(true);
    written.SetBlacklist({1, 2});
    written.SetSkipWords("-");
    written.SetUseDBCcaseConverter(false);
    IllegalWordsSearch read;
    read.Load(written.Save());
    EXPECT_TRUE(read.UseSkipWordFilter());
    EXPECT_TRUE(read.UseDuplicateWordFilter());
    EXPECT_TRUE(read.UseBlacklistFilter());
    EXPECT_FALSE(read.UseDBCcaseConverter());
    EXPECT_TRUE(read.UseSimplifiedChineseConverter());
    EXPECT_TRUE(read.IsSkipCharacter(u'-'));
    EXPECT_FALSE(read.IsSkipCharacter(u' '));
    // Categories follow word order, 坏蛋 1 and 笨蛋 2, so flag 2 leaves out both places of 坏蛋.
    // Positions count UTF-16 units, not bytes: 笨 is the seventh character, index 6.
    EXPECT_EQ(Describe(read.FindAll("坏-蛋坏坏蛋笨蛋", 2)), (std::vector<std::string>{"笨蛋@6-7"}));
    EXPECT_EQ(Describe(read.FindAll("坏-蛋坏坏蛋", 1)), Describe(written.FindAll("坏-蛋坏坏蛋", 1)));
}

TEST(WordFilterFile, ToolWritesAFileThatLoads) {
    wordfilter_test::QuietLog();
    const auto dir = std::filesystem::temp_directory_path() / ("wordfilter_tool_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto list = dir / "words.txt";
    {
        std::ofstream out(list, std::ios::binary);
        // Five lines behind a byte order mark, ended by CR LF, LF or a lone CR. The blank line
        // counts, the final newline opens no sixth, and spaces around a word, U+3000 among them,
        // are trimmed.
        out << "\xEF\xBB\xBF坏蛋\r\n  Damn \n\n\xE3\x80\x80笨蛋\xE3\x80\x80\rabc\n";
    }
    std::vector<std::string> lines;
    const int token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Info) lines.push_back(line);
    });
    SensitiveWordUtils::UpdateSensitveWordBitFile(list.string(), dir / "IllegalBit.iws");
    engine::Log::RemoveListener(token);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "开始更新敏感词文件，耗时较长,请稍候:" + list.string());
    EXPECT_EQ(lines[1], "敏感词文件更新完毕 总数:5");
    EXPECT_FALSE(std::filesystem::exists(dir / "IllegalBit.iws.tmp"));

    IllegalWordsSearch read;
    read.Load(dir / "IllegalBit.iws");
    EXPECT_EQ(read.KeywordCount(), 5u); // four words and the empty line
    // The word is reported as stored, trimmed and in lower case: damn for the list's "  Damn " and
    // the text's DAMN.
    EXPECT_EQ(Describe(read.FindAll("笨蛋 DAMN 坏蛋 abc")),
              (std::vector<std::string>{"笨蛋@0-1", "damn@3-6", "坏蛋@8-9", "abc@11-13"}));
    EXPECT_THROW(SensitiveWordUtils::UpdateSensitveWordBitFile((dir / "missing.txt").string(), dir / "x.iws"),
                 std::runtime_error);
    std::filesystem::remove_all(dir);
}

void ExpectRefused(const Bytes& bytes, const std::string& label) {
    // Starts from a working matcher, so the checks also show that a failed Load drops the old
    // words rather than keeping them.
    IllegalWordsSearch search = Compile({"old"});
    EXPECT_THROW(search.Load(bytes), WordFileError) << label;
    EXPECT_FALSE(search.IsReady()) << label;
    EXPECT_THROW(search.ContainsAny("ab"), std::runtime_error) << label;
}

TEST(WordFilterFile, DamagedFilesAreRefused) {
    struct Case {
        const char* label;
        void (*damage)(FileImage&);
    };
    // The limits come from an image with 2 words, 3 lists and 6 cells. With codes up to 2, a base
    // of 4 would lead to cell 6, one past the end; with z at code 5, the base 2 already there
    // would lead to cell 7.
    const Case cases[] = {
        {"word index out of range", [](FileImage& f) { f.guides.back() = 2; }},
        {"negative word index", [](FileImage& f) { f.guides.back() = -1; }},
        {"no output lists", [](FileImage& f) { f.guides = {}; }},
        {"list count zero", [](FileImage& f) { f.guides = {0}; }},
        {"list count above the block", [](FileImage& f) { f.guides[0] = 4; }},
        {"list length above the block", [](FileImage& f) { f.guides[5] = 3; }},
        {"negative list length", [](FileImage& f) { f.guides[1] = -1; }},
        {"output index out of range", [](FileImage& f) { f.check[3] = 3; }},
        {"negative output index", [](FileImage& f) { f.check[1] = -1; }},
        {"base past the cells", [](FileImage& f) { f.next[2] = 4; }},
        {"negative base", [](FileImage& f) { f.next[2] = -1; }},
        {"cells shorter than the codes need", [](FileImage& f) { f.dict['z'] = 5; }},
        {"negative code", [](FileImage& f) { f.dict['z'] = -1; }},
        {"cell arrays of different lengths", [](FileImage& f) { f.check.pop_back(); }},
        {"no root cell", [](FileImage& f) { f.key = f.next = f.check = {}; }},
        {"short code table", [](FileImage& f) { f.dict.pop_back(); }},
        {"long code table", [](FileImage& f) { f.dict.push_back(0); }},
        {"short skip marks", [](FileImage& f) { f.skip.pop_back(); }},
    };
    for (const auto& c : cases) {
        // A fresh image per case, so the damage does not add up.
        FileImage f = AbAndB();
        c.damage(f);
        ExpectRefused(f.Build(), c.label);
    }
    IllegalWordsSearch good;
    good.Load(AbAndB().Build());
    EXPECT_TRUE(good.ContainsAny("ab"));
}

TEST(WordFilterFile, CategoryFilterWithoutCategoriesLoads) {
    // Taken as stored: words without a category entry satisfy only the empty flag.
    FileImage f = AbAndB();
    f.blacklistOn = true;
    IllegalWordsSearch search;
    search.Load(f.Build());
    EXPECT_FALSE(search.ContainsAny("ab"));
    // The output list holds both ab and b, yet only ab is reported.
    EXPECT_EQ(Describe(search.FindAll("ab", 0)), (std::vector<std::string>{"ab@0-1"}));
}

TEST(WordFilterFile, DamagedCountsAreRefused) {
    const Bytes good = AbAndB().Build();
    // Offsets in AbAndB's file: the word count at 0, ab at 4 and b at 7 with their length bytes,
    // the byte count of guides at 9, its 32 bytes from 13, and the byte count of key, 24, at 45. A
    // change to those words or lists moves them.
    auto patched = [&](std::size_t offset, std::int32_t value) {
        Bytes b = good;
        for (int k = 0; k < 4; ++k)
            b[offset + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * k));
        return b;
    };
    ExpectRefused(patched(0, -1), "negative word count");
    ExpectRefused(patched(0, 0x7FFFFFFF), "word count above the bytes");
    ExpectRefused(patched(0, 3), "word count above the words stored");
    ExpectRefused(patched(0, 1000), "word count far above the words stored");
    ExpectRefused(patched(9, 0x7FFFFFF0), "block count above the bytes");
    ExpectRefused(patched(9, -4), "negative block count");
    ExpectRefused(patched(45, 23), "block count not a multiple of 4");
    Bytes longLength = good;
    ASSERT_GT(longLength.size(), 5u);
    // Five bytes with the top bit set ask for a sixth, but a 32-bit length needs at most five
    // groups of seven bits.
    longLength[4] = 0xFF;
    longLength.insert(longLength.begin() + 5, {0xFF, 0xFF, 0xFF, 0xFF});
    ExpectRefused(longLength, "string length of six bytes");
}

TEST(WordFilterFile, TruncatedFilesAreRefused) {
    const Bytes good = AbAndB().Build();
    std::vector<std::size_t> cuts;
    // Cuts are dense over the words, the small arrays and the start of the code table at 133,
    // sparse through the two large tables, then dense again over the last 20 bytes with the
    // closing fields. 4099 and 997 are odd, so the sparse cuts fall at all four places within a
    // 4-byte value.
    for (std::size_t n = 0; n < 200; ++n) cuts.push_back(n);
    for (std::size_t n = 200; n < good.size(); n += 4099) cuts.push_back(n);
    for (std::size_t n = good.size() - 70000; n < good.size(); n += 997) cuts.push_back(n);
    for (std::size_t n = good.size() - 20; n < good.size(); ++n) cuts.push_back(n);
    for (std::size_t n : cuts) ExpectRefused(Bytes(good.begin(), good.begin() + n), "cut at " + std::to_string(n));

    Bytes longer = good; // bytes after the last field are ignored
    longer.push_back(0x42);
    IllegalWordsSearch search;
    search.Load(longer);
    EXPECT_TRUE(search.ContainsAny("ab"));
}

TEST(WordFilterFile, MissingFileIsRefused) {
    IllegalWordsSearch search;
    // The path overload reports a file it cannot open as WordFileError, the same type as for
    // damaged bytes.
    EXPECT_THROW(search.Load(std::filesystem::path("/nonexistent/IllegalBit.iws")), WordFileError);
}

} // namespace
} // namespace halvor
