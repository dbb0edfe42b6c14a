// The check half of the hot update against the dev server: versions, deprecation, indexes, the
// files to fetch, what is saved when nothing is new, and signed indexes.
#include "hotfix_fixture.h"
#include "hotupdate/HotfixIndex.h"
#include "hotupdate/IndexSignature.h"

namespace {

const HotfixTest::Files OldFiles = {{"asset/a.content", "aaa"}, {"asset/b.content", "bbbb"}};
const HotfixTest::Files NewFiles = {{"asset/a.content", "aaa"}, {"asset/b.content", "BBBBBB"}, {"lua/c.content", "cc"}};

struct VersionCase {
    std::string remote;
    int local;
    std::string result;
};

class HotfixVersionTest : public HotfixTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(HotfixVersionTest, RemoteVersionTextDecidesTheCheck) {
    Install(OldFiles, GetParam().local);
    Publish(NewFiles, GetParam().remote);
    MakeFix();
    EXPECT_EQ(Check(), GetParam().result);
}

// 6 bytes + 2 bytes in two files are new.
INSTANTIATE_TEST_SUITE_P(Versions, HotfixVersionTest,
                         ::testing::Values(VersionCase{"7,1", 3, "check 4 0 0"},   // deprecated, no update
                                           VersionCase{"7,0", 3, "check 6 8 2"},   // flag 0: update check
                                           VersionCase{"7,1,5", 3, "check 6 8 2"}, // three parts: flag ignored
                                           VersionCase{" 7 , 1 ", 3, "check 4 0 0"},
                                           VersionCase{"abc", 3, "check 5 0 0"}, // reads as 0
                                           VersionCase{"3", 3, "check 5 0 0"},   // equal, though indexes differ
                                           VersionCase{"2", 3, "check 5 0 0"}));

TEST_F(HotfixTest, NewFilesAreTheRemoteDigestsTheLocalIndexLacks) {
    Install(OldFiles, 3);
    Publish(NewFiles, "4");
    auto fix = MakeFix();
    EXPECT_EQ(Check(), "check 6 8 2");
    EXPECT_EQ(fix->NewFiles(), (std::vector<std::string>{"asset/b.content", "lua/c.content"}));
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "3"); // nothing saved yet
}

TEST_F(HotfixTest, StepsRunOneAfterAnotherAndLogTheirNames) {
    Install(OldFiles, 3);
    Publish(NewFiles, "4");
    MakeFix();
    Check();
    std::vector<std::string> steps;
    for (auto& line : lines_)
        if (line.text.rfind("_step_step_step_step_step : ", 0) == 0) steps.push_back(line.text.substr(28));
    EXPECT_EQ(steps, (std::vector<std::string>{"LoadLocalVersion", "LoadRemoteVersion", "CompareVersion",
                                               "LoadLocalManifest", "LoadRemoteManifest", "CompareManifest"}));
    auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (auto& r : requests) EXPECT_NE(r.find("?t="), std::string::npos) << r;
}

TEST_F(HotfixTest, OnlyRenamedFilesSaveTheNewIndexAndVersion) {
    Install(OldFiles, 3);
    Files renamed = {{"asset/a2.content", "aaa"}, {"asset/b2.content", "bbbb"}};
    Publish(renamed, "5");
    MakeFix();
    EXPECT_EQ(Check(), "check 5 0 0");
    EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(renamed));
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "5");
    EXPECT_TRUE(std::filesystem::exists(Local("asset/a.content"))); // files that left stay in this case
}

TEST_F(HotfixTest, CrLfAndTrailingEmptyLinesParseAsPlainLines) {
    Install(OldFiles, 3);
    std::string index = IndexOf(NewFiles);
    std::string crlf;
    for (char c : index) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {crlf + "\r\n\r\n", index + "\n\n", index.substr(0, index.size() - 1)}) {
        PublishTexts("4", text);
        MakeFix();
        EXPECT_EQ(Check(), "check 6 8 2");
    }
}

TEST_F(HotfixTest, UnparsableOrEscapingIndexFailsTheCheckAndWritesNothing) {
    Install(OldFiles, 3);
    const std::string good = IndexOf(NewFiles);
    std::string tooLong = good;
    for (std::size_t i = 0; i < halvor::HotfixIndex::MaxEntries; ++i)
        tooLong += "asset/f" + std::to_string(i) + ".content|" + Md5(std::to_string(i)) + "|1\n";
    const std::string& firstName = NewFiles.begin()->first;
    for (const std::string& bad : {good + firstName + "|0123456789abcdef0123456789abcdef|3\n", // name twice
                                   tooLong,
                                   good + "../../evil.lua|0123456789abcdef0123456789abcdef|3\n",
                                   good + "/etc/evil|0123456789abcdef0123456789abcdef|3\n",
                                   good + "asset/x.content|" + Md5("aaa") + "|3\n", // digest twice
                                   good + "asset/x.content|0123456789abcdef0123456789abcdef|3x\n",
                                   good + "asset/x.content|0123456789abcdef0123456789abcdef\n"}) {
        PublishTexts("4", bad);
        MakeFix();
        EXPECT_EQ(Check(), "check 3 0 0") << bad;
        EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(OldFiles));
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "3");
    }
}

TEST_F(HotfixTest, MissingLocalFilesCountAsVersionZeroAndAnEmptyIndex) {
    Publish(NewFiles, "1");
    MakeFix();
    EXPECT_EQ(Check(), "check 6 11 3");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "_step_step_step_step_step : LoadRemoteManifest"));
}

TEST_F(HotfixTest, AFailedFetchFailsTheCheckAndRetryStartsAgain) {
    Install(OldFiles, 3);
    Publish(NewFiles, "4");
    halvor::ContentServer::Faults faults;
    faults.notFound = {"files.txt"};
    faults.times = 1;
    server_->SetFaults(faults);
    auto fix = MakeFix();
    EXPECT_EQ(Check(), "check 3 0 0");
    std::size_t before = notices_.Count();
    fix->Retry();
    ASSERT_TRUE(StepUntil([&] { return notices_.Count() > before; }));
    EXPECT_EQ(notices_.Lines().back(), "check 6 8 2");
}

TEST_F(HotfixTest, ListenersComeAndGoFromOtherThreadsWhileNoticesAreRaised) {
    Install(OldFiles, 3);
    Publish(NewFiles, "4");
    auto fix = MakeFix();
    std::atomic<bool> stop{false};
    std::atomic<int> heard{0};
    std::thread churn([&] {
        Hotfixer::CheckState last{};
        auto listener = [&heard, &last](Hotfixer::CheckState s, std::int64_t, std::int32_t) {
            last = s;
            ++heard;
        };
        Hotfixer::CheckNotice::Handler handler(listener);
        while (!stop) {
            fix->OnCheck.Add(handler);
            fix->OnCheck.Remove(handler);
        }
    });
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Check(), "check 6 8 2");
    stop = true;
    churn.join();
    EXPECT_EQ(fix->OnCheck.HasListeners(), true); // the recorder's own listener stays
}

// ---- Signed indexes ----

class SignedIndexTest : public HotfixTest {
protected:
    void SetUp() override {
        HotfixTest::SetUp();
        key_ = root_ / "keys" / "publisher.pem";
        halvor::Settings::Current().indexPublicKey = halvor::content::WriteKeyPair(key_);
        Install(OldFiles, 3);
    }
    std::filesystem::path key_;
};

TEST_F(SignedIndexTest, ASignedIndexIsTaken) {
    Publish(NewFiles, "4", key_);
    MakeFix();
    EXPECT_EQ(Check(), "check 6 8 2");
}

TEST_F(SignedIndexTest, ATamperedIndexOrSignatureOrNoSignatureIsRefused) {
    Publish(NewFiles, "4", key_);
    const std::string index = Read((serverDir_ / "files.txt").string());
    const std::string signature = Read((serverDir_ / "files.txt.sig").string());
    const std::string other = halvor::IndexSignature::Sign(*engine::ReadFileText(key_.string()), "something else");
    struct Case {
        std::string index, signature;
    };
    for (const Case& c : {Case{index + "lua/evil.content|0123456789abcdef0123456789abcdef|3\n", signature},
                          Case{index, other}, Case{index, "not base64!"}, Case{index, ""}}) {
        Write((serverDir_ / "files.txt").string(), c.index);
        if (c.signature.empty())
            std::filesystem::remove(serverDir_ / "files.txt.sig");
        else
            Write((serverDir_ / "files.txt.sig").string(), c.signature);
        MakeFix();
        EXPECT_EQ(Check(), "check 3 0 0") << c.signature;
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "3");
    }
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(), [](auto& l) {
        return l.level == engine::LogLevel::Error && l.text.rfind("files.txt.sig refused: ", 0) == 0;
    }));
}

TEST_F(SignedIndexTest, WithoutAKeyConfiguredNothingIsChecked) {
    halvor::Settings::Current().indexPublicKey.clear();
    Publish(NewFiles, "4"); // no signature at all
    MakeFix();
    EXPECT_EQ(Check(), "check 6 8 2");
    for (auto& r : server_->Requests()) EXPECT_EQ(r.find(".sig"), std::string::npos);
}

TEST(IndexSignatureTest, SignsAndVerifiesExactBytes) {
    auto keys = halvor::IndexSignature::GenerateKeyPair();
    EXPECT_EQ(halvor::IndexSignature::PublicKeyOf(keys.privateKeyPem), keys.publicKey);
    std::string sig = halvor::IndexSignature::Sign(keys.privateKeyPem, "a|b|1\n");
    std::string why;
    EXPECT_TRUE(halvor::IndexSignature::Verify(keys.publicKey, "a|b|1\n", sig + "\n", &why)) << why;
    EXPECT_FALSE(halvor::IndexSignature::Verify(keys.publicKey, "a|b|1\r\n", sig, &why));
    EXPECT_FALSE(halvor::IndexSignature::Verify("AAAA", "a|b|1\n", sig, &why));
    EXPECT_EQ(why, "the configured public key is not a Base64 Ed25519 key");
    EXPECT_THROW(halvor::IndexSignature::Sign("not a key", "x"), std::runtime_error);
}

} // namespace
