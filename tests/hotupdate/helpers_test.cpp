/*
 * Checks the small helpers under the hot update: MD5 digests, Base64, the byte-shifting scrambler,
 * UTF-8 repair, gzip and the saving of files in the data folder. The text and byte tests pass
 * fixed input to static functions and compare the result. The scrambler test also changes the
 * shared Settings object and has to put the old value back. The string form of gzip ties two
 * helpers together, with Base64 around the packed bytes. The file tests use the DeviceFolders
 * fixture because they write under the data folder.
 */
#include "app/Settings.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/index/FileUtils.h"
#include "hotupdate/index/GzipUtils.h"
#include "hotupdate/index/Utf8Text.h"
#include "hotupdate_fixture.h"

using halvor::EncryptUtils;
using halvor::GzipUtils;

namespace {

// Takes the characters without a closing zero, so the sizes compared are those of the text itself.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(EncryptUtils, Md5OfTextAndFile) {
    EXPECT_EQ(EncryptUtils::HashToMD5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(EncryptUtils::HashToMD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(EncryptUtils::HashToMD5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07");

    // The process id in the name keeps two test runs on one machine from using the same file.
    auto path = std::filesystem::temp_directory_path() / ("halvor-md5-" + std::to_string(::getpid()));
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is read back.
    std::ofstream(path, std::ios::binary) << "abc";
    EXPECT_EQ(EncryptUtils::GetFileMd5(path.string()), "900150983cd24fb0d6963f7d28e17f72");
    std::filesystem::remove(path);
    // A file that cannot be read gives an empty digest and no exception.
    EXPECT_EQ(EncryptUtils::GetFileMd5(path.string()), "");
}

TEST(EncryptUtils, Base64RoundTripsAndRefusesBadText) {
    EXPECT_EQ(EncryptUtils::EncodeBase64("hello"), "aGVsbG8=");
    EXPECT_EQ(EncryptUtils::EncodeBase64(""), "");
    EXPECT_EQ(EncryptUtils::DecodeBase64("aGVsbG8="), "hello");
    // A line break inside the text is skipped, not refused.
    EXPECT_EQ(EncryptUtils::DecodeBase64("aGVs\r\nbG8="), "hello");
    EXPECT_EQ(EncryptUtils::DecodeBase64(EncryptUtils::EncodeBase64("更新文件")), "更新文件");
    // In turn: the closing padding is missing, a character lies outside the alphabet, the padding
    // comes too early, and data follows the padding.
    for (const char* bad : {"aGVsbG8", "aGV*bG8=", "a=Vs", "aGVsbG=8"})
        EXPECT_THROW(EncryptUtils::DecodeBase64(bad), std::invalid_argument) << bad;
}

TEST(EncryptUtils, ScramblerShiftsBytesBySetting) {
    auto& settings = halvor::Settings::Current();
    // The settings are shared by the whole process, so the old shift is kept and restored at the
    // end. With a shift of 7, "a" (0x61) becomes "h" (0x68).
    const int saved = settings.scramblerShift;
    settings.scramblerShift = 7;
    EXPECT_EQ(EncryptUtils::SDEn("abc"), "hij");
    EXPECT_EQ(EncryptUtils::SDDe("hij"), "abc");
    EXPECT_EQ(EncryptUtils::SDDe(EncryptUtils::SDEn("3;1027;Pixel 7")), "3;1027;Pixel 7");
    // 0x7F + 7 = 0x86, a lone continuation byte: the decoder replaces it.
    EXPECT_EQ(EncryptUtils::SDEn("\x7f"), "\xEF\xBF\xBD");
    settings.scramblerShift = 1;
    EXPECT_EQ(EncryptUtils::SDEn("0"), "1");
    settings.scramblerShift = saved;
}

// A sequence that breaks off becomes one replacement, while bytes that cannot belong together get
// one each. After 0xED only 0x80 to 0x9F may follow, so 0xA0 does not fit and all three bytes
// count singly; 0xF5 would lie beyond U+10FFFF. The literal before "A" is split because the hex
// escape would take the "A" as one more digit.
TEST(Utf8Text, IllFormedSequencesBecomeOneReplacementPerMaximalSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"中文", "中文"},
        {"\xC0\xAF", r + r}, // overlong lead bytes are never valid
        {"\xE4\xB8", r},     // cut short: one replacement
        {"\xE4\xB8"
         "A",
         r + "A"},
        {"\xED\xA0\x80", r + r + r}, // surrogate: the second byte does not fit
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xF5\x80", r + r},
    };
    for (auto& c : cases) EXPECT_EQ(halvor::ToValidUtf8(c.in), c.out);
}

TEST(GzipUtils, CompressesAsGzipAndRoundTrips) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
    auto packed = GzipUtils::Compress(Bytes(text));
    // A gzip stream has a header of at least 10 bytes and a trailer of 8, and starts with 0x1f
    // 0x8b.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    EXPECT_LT(packed.size(), text.size());
    EXPECT_EQ(GzipUtils::Decompress(packed), Bytes(text));
}

// Empty input skips the gzip format in both directions: no header is written, and none is
// expected.
TEST(GzipUtils, EmptyInputIsReturnedUnchanged) {
    EXPECT_TRUE(GzipUtils::Compress({}).empty());
    EXPECT_TRUE(GzipUtils::Decompress({}).empty());
    EXPECT_EQ(GzipUtils::GZipCompressString(""), "");
    EXPECT_EQ(GzipUtils::DecompressString(""), "");
}

TEST(GzipUtils, DamagedDataIsAnError) {
    auto packed = GzipUtils::Compress(Bytes("some content worth keeping"));
    auto cut = packed;
    // Half of the stream still has a good header but no end. Running out of input must be an
    // error, not a short result.
    cut.resize(cut.size() / 2);
    EXPECT_THROW(GzipUtils::Decompress(cut), std::runtime_error);
    EXPECT_THROW(GzipUtils::Decompress(Bytes("not gzip at all")), std::runtime_error);
}

// The limit is inclusive and counts unpacked bytes: 1000 zeros pass with a limit of 1000 and fail
// with 999, although the packed data is far smaller than either.
TEST(GzipUtils, OutputPastTheLimitFailsWhileInflating) {
    const std::vector<std::uint8_t> zeros(1000, 0);
    const auto packed = GzipUtils::Compress(zeros);
    EXPECT_EQ(GzipUtils::Decompress(packed, 1000).size(), 1000u);
    try {
        GzipUtils::Decompress(packed, 999);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "gzip: unpacks to more than 999 bytes");
    }
}

// The gzip format allows several members back to back, so the decoder has to go on after the end
// of the first one.
TEST(GzipUtils, ConcatenatedMembersDecompressInOrder) {
    auto one = GzipUtils::Compress(Bytes("first,"));
    auto two = GzipUtils::Compress(Bytes("second"));
    one.insert(one.end(), two.begin(), two.end());
    EXPECT_EQ(GzipUtils::Decompress(one), Bytes("first,second"));
}

TEST(GzipUtils, StringFormRoundTripsAndSkipsLeadingBytes) {
    const std::string text = "更新即将完成,请稍候...";
    EXPECT_EQ(GzipUtils::DecompressString(GzipUtils::GZipCompressString(text)), text);

    // Four bytes ahead of the gzip data (a length prefix, say) are skipped with startIndex 4.
    auto packed = GzipUtils::Compress(Bytes(text));
    std::vector<std::uint8_t> prefixed = {0, 0, 0, 42};
    prefixed.insert(prefixed.end(), packed.begin(), packed.end());
    const std::string encoded = EncryptUtils::EncodeBase64Bytes(prefixed);
    // startIndex counts decoded bytes, not Base64 characters, so 4 skips exactly the prefix.
    EXPECT_EQ(GzipUtils::DecompressString(encoded, 4), text);
    // Captures the output so that the printed failures can be checked below.
    testing::internal::CaptureStdout();
    EXPECT_THROW(GzipUtils::DecompressString(encoded, 0), std::runtime_error);
    // A start beyond the end of the decoded bytes raises out_of_range, which a caller can tell
    // from the runtime_error for damaged data.
    EXPECT_THROW(GzipUtils::DecompressString(encoded, 100000), std::out_of_range);
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty()); // failures are printed before they are raised
}

class LocalFiles : public DeviceFolders {};

TEST_F(LocalFiles, SaveCreatesTheFolderAndReplacesTheFile) {
    ASSERT_TRUE(halvor::FileUtils::SaveLocalFile("config/", "a.txt", "first"));
    EXPECT_EQ(halvor::FileUtils::ReadLocalFile("config/", "a.txt"), "first");
    ASSERT_TRUE(halvor::FileUtils::SaveLocalFile("config/", "a.txt", "second"));
    EXPECT_EQ(halvor::FileUtils::ReadLocalFile("config/", "a.txt"), "second");
    EXPECT_EQ(engine::ReadFileText(Local("config/a.txt")), "second");
    // A missing file reads as empty text, so the result alone does not tell it from an empty file.
    EXPECT_EQ(halvor::FileUtils::ReadLocalFile("config/", "missing.txt"), "");
    // The relative path is appended unchanged: without "/" it is part of the file name.
    ASSERT_TRUE(halvor::FileUtils::SaveLocalFile("pre", "fix.txt", "x"));
    EXPECT_TRUE(std::filesystem::exists(Local("prefix.txt")));
}

// The cases climb out at the start, in the file name, or after entering a folder; others are
// absolute, empty or have an empty part. In the last one neither ".." nor "/x" is the whole climb,
// so the check has to look at the joined path.
TEST_F(LocalFiles, NamesThatLeaveTheDataFolderAreRefused) {
    struct Case {
        const char* relativePath;
        const char* fileName;
    };
    const Case cases[] = {{"../../", "x"}, {"", "../x"}, {"config/../../", "x"}, {"/tmp/", "x"}, {"", ""},
                          {"a//", "x"},    {"..", "/x"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(halvor::FileUtils::SaveLocalFile(c.relativePath, c.fileName, "escaped"))
            << c.relativePath << c.fileName;
        EXPECT_EQ(halvor::FileUtils::ReadLocalFile(c.relativePath, c.fileName), "") << c.relativePath << c.fileName;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Local("")).parent_path().parent_path() / "x"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "SaveLocalFile: refused \"../../x\", which leaves the data folder"));
}

} // namespace
