// The check half of the hot update against the dev server: versions, deprecation, indexes, the
// files to fetch, what is saved when nothing is new, signed indexes, and how the texts are fetched
// (the response time-out, their size caps, byte-order marks).
#include <atomic>
#include <condition_variable>
#include <future>

#include "common/LoopbackHttpServer.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/SceneObject.h"
#include "framework/GameEntry.h"
#include "framework/WebRequestComponent.h"
#include "hotfix_fixture.h"
#include "hotupdate/HotfixHelper.h"
#include "hotupdate/HotfixIndex.h"
#include "hotupdate/IndexSignature.h"

namespace {

// From OldFiles to NewFiles a.content stays the same, b.content changes and grows to 6 bytes, and
// c.content is added with 2. That is the "6 8 2" in many results below: state 6, with 8 bytes in 2
// files to fetch.
const HotfixTest::Files OldFiles = {{"asset/a.content", "aaa"}, {"asset/b.content", "bbbb"}};
const HotfixTest::Files NewFiles = {{"asset/a.content", "aaa"}, {"asset/b.content", "BBBBBB"}, {"lua/c.content", "cc"}};

// `remote` is the raw text of the server's version file and `local` the installed number. `result`
// is the line the recorder writes: the state, the bytes and the number of files.
struct VersionCase {
    std::string remote;
    int local;
    std::string result;
};

class HotfixVersionTest : public HotfixTest, public ::testing::WithParamInterface<VersionCase> {};

// With 3 installed, only a greater remote number leads to a comparison of the indexes. For "7,0"
// that gives 6 8 2; "2" and "abc", which counts as 0, end with state 5 although the published
// files differ.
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

// The three bodies say the same "4" with a line break. The UTF-16 ones are built with an explicit
// length of 8, because they contain zero bytes at which a plain literal would end.
TEST_F(HotfixTest, AVersionTextWithAByteOrderMarkIsReadInItsEncoding) {
    Install(OldFiles, 3);
    Publish(NewFiles, "4");
    // "\x34" is "4": a hex escape would swallow a digit written after it.
    const std::pair<const char*, std::string> bodies[] = {
        {"UTF-8", std::string("\xEF\xBB\xBF\x34\r\n")},
        {"UTF-16 LE", std::string("\xFF\xFE\x34\0\r\0\n\0", 8)},
        {"UTF-16 BE", std::string("\xFE\xFF\0\x34\0\r\0\n", 8)},
    };
    for (const auto& [encoding, body] : bodies) {
        // Only the version text changes from turn to turn. State 6 saves nothing on the device, so
        // each turn starts again from version 3.
        Write((serverDir_ / "version.txt").string(), body);
        MakeFix();
        EXPECT_EQ(Check(), "check 6 8 2") << encoding;
    }
    // Beyond ASCII: "版😀" (a surrogate pair); an unpaired surrogate and a lone last byte are replaced.
    using halvor::HotfixTextFetch;
    // In little-endian order 48 72 is U+7248, and 3D D8 00 DE is the pair D83D DE00, which makes
    // U+1F600.
    EXPECT_EQ(HotfixTextFetch::DecodeText(std::string("\xFF\xFE\x48\x72\x3D\xD8\x00\xDE", 8)), "版😀");
    // D83D is followed by 0041, which is no second half of a pair. Only the surrogate is replaced,
    // and the "A" after it survives.
    EXPECT_EQ(HotfixTextFetch::DecodeText(std::string("\xFE\xFF\x72\x48\xD8\x3D\x00\x41", 8)), "版\xEF\xBF\xBD\x41");
    // After the mark and the two bytes of "A" one byte is left over, which cannot form a unit and
    // becomes one replacement.
    EXPECT_EQ(HotfixTextFetch::DecodeText(std::string("\xFF\xFE\x41\0B", 5)), "A\xEF\xBF\xBD");
}

// The comparison goes by digest. b.content keeps its name but has a new digest, c.content is
// missing locally, and the digest of a.content is already known, so it is not listed.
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
    // 28 is the length of the prefix: five times "_step" makes 25 characters, and " : " adds 3.
    for (auto& line : lines_)
        if (line.text.rfind("_step_step_step_step_step : ", 0) == 0) steps.push_back(line.text.substr(28));
    EXPECT_EQ(steps, (std::vector<std::string>{"LoadLocalVersion", "LoadRemoteVersion", "CompareVersion",
                                               "LoadLocalManifest", "LoadRemoteManifest", "CompareManifest"}));
    auto requests = server_->Requests();
    // One request is for the version and one for the index; no signature is asked for here. Each
    // address carries a "?t=" query.
    ASSERT_EQ(requests.size(), 2u);
    for (auto& r : requests) EXPECT_NE(r.find("?t="), std::string::npos) << r;
}

// Both digests are already in the local index, so there is nothing to fetch and the state is 5.
// The check itself then has to save the new index and version, since no download follows that
// could do it.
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

// Tries Windows line ends with two empty lines after them, plain line ends with two empty lines,
// and a text without its last line break. All three must give the same entries as the normal
// index.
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

// Each text starts from a good index and adds one kind of fault, so an accepted case points to the
// one check that failed. The whole index is refused; the good lines in it are not used.
TEST_F(HotfixTest, UnparsableOrEscapingIndexFailsTheCheckAndWritesNothing) {
    Install(OldFiles, 3);
    const std::string good = IndexOf(NewFiles);
    // The good entries plus MaxEntries more are sure to pass the cap. The added lines are well
    // formed, with names and digests of their own, so only their number is wrong.
    std::string tooLong = good;
    for (std::size_t i = 0; i < halvor::HotfixIndex::MaxEntries; ++i)
        tooLong += "asset/f" + std::to_string(i) + ".content|" + Md5(std::to_string(i)) + "|1\n";
    const std::string& firstName = NewFiles.begin()->first;
    // A repeated name comes with a new digest, and a repeated digest, that of a.content, with a
    // new name, so each rule is tried alone. The last two lines have a size with a letter behind
    // it and no size at all.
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
        // Both local files must stay as installed after each refusal, which also gives the next
        // case the same start.
        EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(OldFiles));
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "3");
    }
}

// Version 1 is greater than the assumed 0, so the indexes are compared. Nothing is known locally,
// so all three files are new: 3 + 6 + 2 = 11 bytes.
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
    // The index is reported missing once. The first check fails on it, and the same request works
    // when Retry comes round to it.
    faults.times = 1;
    server_->SetFaults(faults);
    auto fix = MakeFix();
    EXPECT_EQ(Check(), "check 3 0 0");
    // The count is taken before Retry, so the notice of the second run cannot be mistaken for the
    // first one or be missed.
    std::size_t before = notices_.Count();
    fix->Retry();
    ASSERT_TRUE(StepUntil([&] { return notices_.Count() > before; }));
    EXPECT_EQ(notices_.Lines().back(), "check 6 8 2");
}

// Both answers carry the same good version and differ only in their delay. One second still passes
// and four seconds fail, so the time-out has to lie between the two.
TEST_F(HotfixTest, AVersionAnsweredAfterTheResponseTimeOutFailsTheCheck) {
    Install(OldFiles, 3);
    Publish(NewFiles, "4");
    std::mutex mutex;
    std::condition_variable ended;
    bool over = false;
    int delayMillis = 0;
    // Declared after the mutex, the condition and the values its handler uses, so the server is
    // destroyed before them.
    halvortest::LoopbackHttpServer late;
    late.server().Get("/version.txt", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        // The delay is a wait on a condition, not a sleep, so the end of the test can cut a
        // running one short.
        ended.wait_for(lock, std::chrono::milliseconds(delayMillis), [&] { return over; });
        res.set_content("4", "text/plain");
    });
    late.Start();
    struct Case {
        int delayMillis;
        const char* result;
    };
    for (const Case c : {Case{1000, "check 6 8 2"}, Case{4000, "check 3 0 0"}}) {
        {
            std::lock_guard lock(mutex);
            delayMillis = c.delayMillis;
        }
        // Builds its own Hotfixer because the version comes from the slow server and the index
        // from the usual one. The recorder has to be attached before Check, or the notice would go
        // unheard.
        fix_ = Hotfixer::Create(late.Url("/version.txt"), server_->RootUrl() + "files.txt",
                                halvor::AppConst::UpdateVersionFilePath(), halvor::AppConst::VersionFilePath(), {});
        notices_.Attach(*fix_);
        EXPECT_EQ(Check(), c.result) << c.delayMillis;
    }
    // This lock is the last local made and so the first destroyed. The mutex is free again before
    // `late` goes, and a handler still in its wait can take it and finish.
    std::lock_guard lock(mutex);
    over = true;
    ended.notify_all();
}

// The endless body never closes, so a fetch of it can end in time only by stopping at the cap. The
// exact text shows that the cap itself is still allowed.
TEST_F(HotfixTest, ATextLongerThanItsCapFailsTheFetchWithoutWaitingForItsEnd) {
    std::atomic<bool> over{false};
    halvortest::LoopbackHttpServer texts;
    // /endless: a body that never ends; /exact: a version text of exactly the cap.
    texts.server().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink& sink) {
            const std::string ones(64 * 1024, '1');
            // Returning false ends the answer, either because the test is over or because the
            // client stopped reading.
            return !over && sink.write(ones.data(), ones.size());
        });
    });
    texts.server().Get("/exact", [&](const httplib::Request&, httplib::Response& res) {
        // One digit and VersionMaxBytes - 1 blanks make a body of exactly 4096 bytes.
        res.set_content("4" + std::string(halvor::HotfixTextFetch::VersionMaxBytes - 1, ' '), "text/plain");
    });
    texts.Start();
    struct Case {
        const char* path;
        std::size_t maxBytes;
        const char* error; // empty: the text is taken
    };
    const Case cases[] = {
        {"/endless", halvor::HotfixTextFetch::VersionMaxBytes, "answer longer than 4096 bytes"},
        {"/endless", halvor::HotfixTextFetch::IndexMaxBytes, "answer longer than 67108864 bytes"},
        {"/exact", halvor::HotfixTextFetch::VersionMaxBytes, ""},
    };
    for (const Case& c : cases) {
        std::promise<halvor::FetchResult> fetched;
        halvor::HotfixTextFetch::Fetch(texts.Url(c.path), c.maxBytes,
                                       [&](halvor::FetchResult r) { fetched.set_value(std::move(r)); });
        // The result may already be there at this point; the promise keeps it until the future is
        // asked.
        auto future = fetched.get_future();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready) << c.maxBytes;
        const halvor::FetchResult r = future.get();
        // An empty expected error stands for success, so the flag and the text are checked against
        // the same field.
        EXPECT_EQ(r.ok, *c.error == '\0') << c.maxBytes;
        EXPECT_EQ(r.error, c.error) << c.maxBytes;
    }
    over = true;
}

// The lookup goes through the web request component, so this test builds the small part of the
// framework it needs. The page never ends, and the lookup has to report failure and leave the
// address as it was.
TEST_F(HotfixTest, AnAddressPageLongerThanItsCapFailsTheLookup) {
    std::atomic<bool> over{false};
    halvortest::LoopbackHttpServer page;
    page.server().Post("/mvfix.ashx", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink& sink) {
            const std::string text(4096, 'a');
            return !over && sink.write(text.data(), text.size());
        });
    });
    page.Start();
    halvor::AppConst::SetHotFixUrl(page.Url("/mvfix.ashx"));
    auto* object = engine::SceneObject::Create("GameFramework");
    object->AddComponent<halvor::OrinFramework::WebRequestComponent>();
    halvor::OrinFramework::GameEntry::InitComponents();
    // The component makes its agents when it first runs, and without agents it refuses requests.
    player_->Step(0.01);
    // A known value, so that a failed lookup which still wrote an address would show.
    halvor::HotfixHelper::HotFixUrl = "http://before/";
    // -1 means that no answer has come yet; the callback then turns it into 0 or 1.
    int answered = -1;
    halvor::HotfixHelper::GetHotfixUrl(1, 1, engine::Delegate<void(bool)>([&](bool ok) { answered = ok; }));
    EXPECT_TRUE(StepUntil([&] { return answered >= 0; }));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(halvor::HotfixHelper::HotFixUrl, "http://before/");
    // Ends the endless body first, then removes the component and lets GameEntry look again
    // without it. HotFixUrl is static and would carry over into later tests, so it is emptied as
    // well.
    over = true;
    engine::SceneObject::DestroyImmediate(object);
    halvor::OrinFramework::GameEntry::InitComponents();
    engine::HttpRequest::Shutdown();
    halvor::HotfixHelper::HotFixUrl.clear();
}

// One thread adds and removes a listener without pause while five checks raise notices. How often
// it is heard depends on timing, so the test asks only that each check gives its normal result and
// that the recorder's listener survives.
TEST_F(HotfixTest, ListenersComeAndGoFromOtherThreadsWhileNoticesAreRaised) {
    Install(OldFiles, 3);
    Publish(NewFiles, "4");
    auto fix = MakeFix();
    std::atomic<bool> stop{false};
    std::atomic<int> heard{0};
    std::thread churn([&] {
        // The listener writes to this local of the churn thread, so the test relies on no call
        // still running once Remove has returned and the thread ends.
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
    // A check with state 6 saves nothing, so the same object gives the same answer five times.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Check(), "check 6 8 2");
    stop = true;
    churn.join();
    EXPECT_EQ(fix->OnCheck.HasListeners(), true); // the recorder's own listener stays
}

TEST(HotfixNotice, AScopedListenerLeavesWithItsConnectionAndMayOutliveTheNotice) {
    using Notice = halvor::HotfixNotice<void(int)>;
    int heard = 0;
    const Notice::Handler counting([&heard](int n) { heard += n; });
    auto notice = std::make_unique<Notice>();
    // The listener is bound to the life of the connection object, and Disconnect ends it early.
    engine::ScopedConnection connection = notice->AddScoped(counting);
    notice->Raise(1);
    connection.Disconnect();
    // The two notices use different numbers: 1 means that only the first was heard, 11 would mean
    // that the listener was still there.
    notice->Raise(10);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(notice->HasListeners());

    // The engine (and its notices) may go first, on a worker: the connection's end then does nothing.
    connection = notice->AddScoped(counting);
    // The join comes at once, so the notice is destroyed on another thread but surely before the
    // next line.
    std::thread([&notice] { notice.reset(); }).join();
    EXPECT_FALSE(connection.Connected());
    // Assigning an empty connection ends the old one, whose notice no longer exists; this must not
    // reach into it.
    connection = engine::ScopedConnection();
}

// ---- Signed indexes ----

class SignedIndexTest : public HotfixTest {
protected:
    // Writes a fresh key pair for each test and puts the public half into the settings, which
    // makes the check ask for a signature. The private half stays in the file at `key_`.
    void SetUp() override {
        HotfixTest::SetUp();
        key_ = root_ / "keys" / "publisher.pem";
        halvor::Settings::Current().indexPublicKey = halvor::content::WriteKeyPair(key_);
        Install(OldFiles, 3);
    }
    // Path of the private key; Publish gets it to sign the index.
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
    // A genuine signature by the right key, but of another text. It is well formed and can be
    // refused only by checking it against the index.
    const std::string other = halvor::IndexSignature::Sign(*engine::ReadFileText(key_.string()), "something else");
    struct Case {
        std::string index, signature;
    };
    // In turn: the index was changed after signing, the signature belongs to another text, it is
    // no Base64, and it is absent.
    for (const Case& c : {Case{index + "lua/evil.content|0123456789abcdef0123456789abcdef|3\n", signature},
                          Case{index, other}, Case{index, "not base64!"}, Case{index, ""}}) {
        Write((serverDir_ / "files.txt").string(), c.index);
        // An empty signature stands for no .sig file at all, so the file left by the case before
        // is removed.
        if (c.signature.empty())
            std::filesystem::remove(serverDir_ / "files.txt.sig");
        else
            Write((serverDir_ / "files.txt.sig").string(), c.signature);
        MakeFix();
        EXPECT_EQ(Check(), "check 3 0 0") << c.signature;
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "3");
    }
    // One logged error that names the signature file and gives a reason is enough; the reasons
    // differ from case to case.
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(), [](auto& l) {
        return l.level == engine::LogLevel::Error && l.text.rfind("files.txt.sig refused: ", 0) == 0;
    }));
}

TEST_F(SignedIndexTest, WithoutAKeyConfiguredNothingIsChecked) {
    halvor::Settings::Current().indexPublicKey.clear();
    Publish(NewFiles, "4"); // no signature at all
    MakeFix();
    EXPECT_EQ(Check(), "check 6 8 2");
    // Without a key the signature file is not even asked for, so a server that has none sees no
    // failing request.
    for (auto& r : server_->Requests()) EXPECT_EQ(r.find(".sig"), std::string::npos);
}

// The signature covers the exact bytes of the text: a line end changed from "\n" to "\r\n" already
// fails. A line break after the signature itself does no harm.
TEST(IndexSignatureTest, SignsAndVerifiesExactBytes) {
    auto keys = halvor::IndexSignature::GenerateKeyPair();
    EXPECT_EQ(halvor::IndexSignature::PublicKeyOf(keys.privateKeyPem), keys.publicKey);
    std::string sig = halvor::IndexSignature::Sign(keys.privateKeyPem, "a|b|1\n");
    std::string why;
    EXPECT_TRUE(halvor::IndexSignature::Verify(keys.publicKey, "a|b|1\n", sig + "\n", &why)) << why;
    EXPECT_FALSE(halvor::IndexSignature::Verify(keys.publicKey, "a|b|1\r\n", sig, &why));
    // "AAAA" is valid Base64 but decodes to three bytes, and an Ed25519 public key has 32. Verify
    // returns false and gives the reason, while Sign throws when its key is unusable.
    EXPECT_FALSE(halvor::IndexSignature::Verify("AAAA", "a|b|1\n", sig, &why));
    EXPECT_EQ(why, "the configured public key is not a Base64 Ed25519 key");
    EXPECT_THROW(halvor::IndexSignature::Sign("not a key", "x"), std::runtime_error);
}

} // namespace
