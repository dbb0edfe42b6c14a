// The download component against nginx and a fault server of ours on 127.0.0.1: whole and resumed
// downloads, the digests their writers take, HTTP errors, stalls, resets, file errors, the no-network
// pause, the agents' order and the speed counter.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "app/EventManager.h"
#include "app/Events.h"
#include "common/LoopbackHttpServer.h"
#include "common/NginxServer.h"
#include "download_fixture.h"
#include "framework/DownloadComponent.h"
#include "framework/GameEntry.h"
#include "hotupdate/index/EncryptUtils.h"

using namespace halvor;
using namespace halvor::OrinFramework;
namespace fs = std::filesystem;

namespace {

// 4 * 1024 * 1024. The cut has to fall inside the 5 MiB data.bin so that 1 MiB is left to fetch on
// resume, and the same number is spelled out in the Range header that the resume test looks for in
// the access log.
constexpr std::size_t FourMiB = 4194304;

// Everything the four events said, with the frame each came in.
struct Seen {
    struct Start {
        int serial;
        std::int64_t length;
        int frame;
    };
    std::vector<Start> starts;
    // Lengths counted from the start of the file, not from the start of the transfer: a download
    // resumed at 4 MiB reports values above 4 MiB from its first update.
    std::vector<std::int64_t> updates;
    std::vector<std::pair<int, int>> successes; // serial, frame
    std::vector<std::pair<int, std::string>> failures;
};

// Names the handler type of an event from its argument type, so that a lambda can be wrapped
// without writing out the nested type.
template <class E> using On = DownloadComponent::Event<E>::Handler;

class DownloadTest : public NetworkFrameworkTest {
protected:
    // Every event is subscribed to before a test adds a task, so even a failure in the first frame
    // is recorded. The handlers capture this and write to the fixture's fields.
    void SetUp() override {
        NetworkFrameworkTest::SetUp();
        download = object->AddComponent<DownloadComponent>();
        download->DownloadStart().Add(
            On<DownloadStartEventArgs>([this](DownloadComponent* sender, const DownloadStartEventArgs& e) {
                EXPECT_EQ(sender, download);
                seen.starts.push_back({e.SerialId, e.CurrentLength, frames});
            }));
        download->DownloadUpdate().Add(On<DownloadUpdateEventArgs>(
            [this](DownloadComponent*, const DownloadUpdateEventArgs& e) { seen.updates.push_back(e.CurrentLength); }));
        download->DownloadSuccess().Add(
            On<DownloadSuccessEventArgs>([this](DownloadComponent*, const DownloadSuccessEventArgs& e) {
                seen.successes.emplace_back(e.SerialId, frames);
                successLength = e.CurrentLength;
                successMd5 = e.Md5;
            }));
        download->DownloadFailure().Add(
            On<DownloadFailureEventArgs>([this](DownloadComponent*, const DownloadFailureEventArgs& e) {
                seen.failures.emplace_back(e.SerialId, e.ErrorMessage);
            }));
    }
    void TearDown() override {
        {
            // Set under the mutex that ServerPause waits with, so a server thread either sees the
            // flag before it sleeps or gets the notification after it; a wake-up cannot fall
            // between the two.
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
        NetworkFrameworkTest::TearDown();
    }

    // Successes and failures count alike, so a wait ends whichever way the task goes and the test
    // then checks which it was. Without a reset in between, a second task needs Finished(2), or
    // the first result would satisfy the wait at once.
    bool Finished(std::size_t count = 1) { return seen.successes.size() + seen.failures.size() >= count; }
    // Waits on the fault server's side, returning early when the test ends.
    void ServerPause(std::chrono::milliseconds time) {
        std::unique_lock lock(mutex);
        // The predicate keeps a spurious wake-up from shortening the pause, and makes a call that
        // comes after the release return without waiting.
        release.wait_for(lock, time, [this] { return released; });
    }

    DownloadComponent* download = nullptr;
    Seen seen;
    // -1 is no possible file length, so a success that never came cannot pass for an empty file.
    std::int64_t successLength = -1;
    std::string successMd5;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
};

class NginxDownloadTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        // 5 MiB is 5242880 bytes, 1048576 more than FourMiB, which leaves a real remainder after
        // the cut in the resume tests.
        content = Bytes(5 * 1024 * 1024);
        Write(dir / "www" / "files" / "data.bin", content);
        nginx = std::make_unique<halvortest::NginxServer>(dir / "www");
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the server that reads from dir goes before the
        // base fixture cleans up.
        nginx.reset();
        DownloadTest::TearDown();
    }
    std::vector<char> content;
    std::unique_ptr<halvortest::NginxServer> nginx;
};

} // namespace

// Starts with an older file at the target and no partial file, then checks the result on disk as
// well as the lengths the events carried.
TEST_F(NginxDownloadTest, AWholeDownloadReplacesTheTargetAndLeavesNoPartialFile) {
    EXPECT_EQ(GameEntry::Download(), download);
    const fs::path target = dir / "out" / "sub" / "data.bin";
    // Old content of another length, so a download that appended to the target or left it in place
    // would fail the comparison below.
    Write(target, {'o', 'l', 'd'});
    const int serial = download->AddDownload(target.string(), nginx->Url("/files/data.bin"), false, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    // The streamed text is evaluated only when the assertion fails, and then failures has at least
    // one entry, so indexing it is in range.
    ASSERT_EQ(seen.failures.size(), 0u) << seen.failures[0].second;
    EXPECT_EQ(seen.successes[0].first, serial);
    EXPECT_EQ(successLength, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(Read(target), content);
    // Data is collected in a file named after the target plus ".download". After a success it must
    // be gone, or the next download of this target would find it and try to resume.
    EXPECT_FALSE(fs::exists(target.string() + ".download"));
    ASSERT_FALSE(seen.starts.empty());
    EXPECT_EQ(seen.starts[0].length, 0);
    EXPECT_EQ(seen.updates.back(), static_cast<std::int64_t>(content.size()));
}

// Three downloads to one target: the first is cut off and leaves a partial file, the second
// finishes it from another server, the third is told to discard what is there.
TEST_F(NginxDownloadTest, AnInterruptedDownloadResumesWithARangeAndEndsByteIdentical) {
    // Our server sends 4 MiB of the file and then drops the connection.
    halvortest::LoopbackHttpServer cutting;
    cutting.server().Get("/cut", [&](const httplib::Request&, httplib::Response& res) {
        // Giving the full content size announces 5 MiB, so the client can tell that a connection
        // closed after 4 MiB is an interrupted transfer and not a short file.
        res.set_content_provider(
            content.size(), "application/octet-stream", [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // Returning false makes httplib abandon the response and close the connection. The
                // provider is called again with a growing offset until then.
                if (offset >= FourMiB) return false;
                // 65536 goes 64 times into 4194304, so the pieces end exactly on the cut; the min
                // keeps that true even if an offset did not fall on a piece boundary.
                sink.write(content.data() + offset, std::min<std::size_t>(65536, FourMiB - offset));
                return true;
            });
    });
    cutting.Start();
    const fs::path target = dir / "out" / "data.bin";
    download->AddDownload(target.string(), cutting.Url("/cut"), false, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    ASSERT_EQ(seen.failures.size(), 1u);
    // Everything received before the cut must have reached the disk, since the size of this file
    // decides where the next request begins.
    EXPECT_EQ(fs::file_size(target.string() + ".download"), FourMiB);
    EXPECT_FALSE(fs::exists(target));

    // Without this reset the failure above would satisfy Finished() at once and the second
    // download would not be waited for.
    seen = {};
    download->AddDownload(target.string(), nginx->Url("/files/data.bin"), false, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    ASSERT_EQ(seen.failures.size(), 0u) << seen.failures[0].second;
    EXPECT_EQ(Read(target), content);
    EXPECT_EQ(seen.starts[0].length, static_cast<std::int64_t>(FourMiB));
    // The first update already includes the 4194304 bytes on disk; a count of the new bytes alone
    // could reach 1048576 at most.
    EXPECT_GT(seen.updates.front(), static_cast<std::int64_t>(FourMiB));
    EXPECT_EQ(successLength, static_cast<std::int64_t>(content.size()));
    // The log entry holds the path, the Range header and the status. 206 proves that nginx sent
    // only the rest; comparing the files alone would also pass if everything had been fetched
    // again.
    EXPECT_NE(nginx->AccessLog().find("/files/data.bin bytes=4194304- 206"), std::string::npos) << nginx->AccessLog();

    // Asking to remove the old file starts from the first byte.
    Write(target.string() + ".download", std::vector<char>(content.begin(), content.begin() + 100));
    seen = {};
    download->AddDownload(target.string(), nginx->Url("/files/data.bin"), true, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    EXPECT_EQ(seen.starts[0].length, 0);
    EXPECT_EQ(Read(target), content);
}

// The digest has to cover bytes that an earlier run left on disk as well as those that arrive now.
// Each case picks a different split between the two and compares with a digest of the complete
// file.
TEST_F(NginxDownloadTest, TheWriterTakesTheDigestOfTheWholeFileAlsoWhenItResumes) {
    const std::vector<char> small = Bytes(64 * 1024, 3); // finished inline, on the caller's thread
    Write(dir / "www" / "files" / "small.bin", small);
    struct Case {
        const char* name;
        const char* file;
        std::size_t partial; // bytes already in the partial file
        bool stale;          // they are not the file's: the download is asked to start over
        bool keepMd5;
    };
    // The splits run from nothing on disk to all but 10 bytes. The small file repeats the fresh
    // and the resumed case on the path where the writer finishes on the caller's thread, and the
    // last case checks that no digest is delivered unasked.
    const Case cases[] = {
        {"fresh", "data.bin", 0, false, true},
        {"resumed", "data.bin", FourMiB, false, true},
        {"resumed, a few bytes left", "data.bin", content.size() - 10, false, true},
        {"started over", "data.bin", 100, true, true},
        {"small", "small.bin", 0, false, true},
        {"small, resumed", "small.bin", 1000, false, true},
        {"not asked", "data.bin", 0, false, false},
    };
    for (const Case& c : cases) {
        const std::vector<char>& file = std::string(c.file) == "small.bin" ? small : content;
        const fs::path target = dir / "out" / c.name;
        if (c.partial > 0)
            Write(target.string() + ".download", c.stale ? std::vector<char>(c.partial, 'x')
                                                         : std::vector<char>(file.begin(), file.begin() + c.partial));
        seen = {};
        // A marker that is neither a digest nor empty: in the "not asked" case the empty string
        // then has to come from the event and cannot be left over from the case before.
        successMd5 = "unset";
        const std::string url = nginx->Url(std::string("/files/") + c.file);
        if (c.keepMd5)
            download->AddDownloadWithMd5(target.string(), url, c.stale, {});
        else
            download->AddDownload(target.string(), url, c.stale, {});
        ASSERT_TRUE(RunUntil([&] { return Finished(); })) << c.name;
        ASSERT_EQ(seen.failures.size(), 0u) << c.name << ": " << seen.failures[0].second;
        EXPECT_EQ(Read(target), file) << c.name;
        // The start event reports the size of the usable partial file, for example 1000 for
        // "small, resumed", and 0 for "started over" although 100 bytes were on disk.
        EXPECT_EQ(seen.starts[0].length, c.stale ? 0 : static_cast<std::int64_t>(c.partial)) << c.name;
        // Computed in one go over the content the server holds, independently of the downloaded
        // file, so a digest over the received part alone would differ.
        const std::string whole = halvor::EncryptUtils::HashToMD5Hex(std::string_view(file.data(), file.size()));
        EXPECT_EQ(successMd5, c.keepMd5 ? whole : "") << c.name;
    }
}

// In both cases the status line becomes the failure message and the last error in the log, and a
// target file that existed before keeps its content.
TEST_F(NginxDownloadTest, HttpErrorsFailTheTaskAndLeaveTheTargetAlone) {
    struct Case {
        const char* path;
        bool completePartial;
        const char* error;
    };
    const Case cases[] = {
        {"/files/data.bin", true, "HTTP/1.1 416 Range Not Satisfiable"},
        {"/files/missing.bin", false, "HTTP/1.1 404 Not Found"},
    };
    std::vector<std::string> errors;
    // The listener writes into the local errors vector through a reference, so it must be removed
    // before that vector goes away.
    const int token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    for (const Case& c : cases) {
        // Takes the file name out of the path: "t" + "/files/data.bin" is "t/files/data.bin", and
        // dropping the 8 characters of "t/files/" leaves "data.bin".
        const fs::path target = dir / "out" / (std::string("t") + c.path).substr(8);
        Write(target, {'k', 'e', 'e', 'p'});
        if (c.completePartial) Write(target.string() + ".download", content);
        seen = {};
        download->AddDownload(target.string(), nginx->Url(c.path), false, {});
        ASSERT_TRUE(RunUntil([&] { return Finished(); })) << c.path;
        ASSERT_EQ(seen.failures.size(), 1u) << c.path;
        EXPECT_EQ(seen.failures[0].second, c.error);
        EXPECT_EQ(Read(target), (std::vector<char>{'k', 'e', 'e', 'p'})) << c.path;
        EXPECT_EQ(errors.back(), c.error);
    }
    engine::Log::RemoveListener(token);
}

// If the body of a 500 answer were written to the partial file, the next attempt would resume
// behind it and the finished file would begin with "boom". Two failing attempts in a row also
// cover the case where an empty partial file already exists.
TEST_F(DownloadTest, AnErrorPageIsNeverFileData) {
    const std::vector<char> file = Bytes(20000, 5);
    std::atomic<int> errorsLeft{2}; // each request on a server thread of its own
    halvortest::LoopbackHttpServer server;
    // An error page while errors are left, then the file with ranges.
    server.server().Get("/flaky", [&](const httplib::Request&, httplib::Response& res) {
        // The old value is tested: 2 and 1 give error pages, 0 lets the third request through to
        // the file. The counter is atomic because the handlers run on server threads.
        if (errorsLeft-- > 0) {
            res.status = 500;
            res.set_content("boom", "text/plain");
            return;
        }
        res.set_content(std::string(file.begin(), file.end()), "application/octet-stream");
    });
    server.Start();
    const fs::path target = dir / "flaky.bin";
    for (int attempt = 0; attempt < 2; ++attempt) {
        seen = {};
        download->AddDownload(target.string(), server.Url("/flaky"), false, {});
        ASSERT_TRUE(RunUntil([&] { return Finished(); }));
        ASSERT_EQ(seen.failures.size(), 1u);
        EXPECT_EQ(seen.failures[0].second, "HTTP/1.1 500 Internal Server Error");
        // The partial file exists but is empty: none of the 4 bytes of "boom" were written to it.
        EXPECT_EQ(fs::file_size(target.string() + ".download"), 0u) << attempt;
    }
    seen = {};
    download->AddDownload(target.string(), server.Url("/flaky"), false, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    ASSERT_EQ(seen.failures.size(), 0u) << seen.failures[0].second;
    EXPECT_EQ(Read(target), file);
}

// A server may ignore a Range header and answer 200 with the whole file. Appending that answer to
// the 4 bytes on disk would give 307204 bytes instead of 307200, so both the file and the digest
// have to begin again.
TEST_F(DownloadTest, AWholeAnswerToARangeRequestStartsThePartialFileOver) {
    const std::vector<char> file = Bytes(300 * 1024, 5);
    Write(dir / "www" / "file.bin", file);
    halvortest::NginxServer nginx(dir / "www", "max_ranges 0;"); // answers 200 with every byte, whatever was asked
    const fs::path target = dir / "out" / "file.bin";
    Write(target.string() + ".download", {'j', 'u', 'n', 'k'});
    download->AddDownloadWithMd5(target.string(), nginx.Url("/file.bin"), false, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    ASSERT_EQ(seen.failures.size(), 0u) << seen.failures[0].second;
    // Shows that a resume was really tried: the request asked for bytes from 4 on, the length of
    // "junk", and the answer was still a 200.
    EXPECT_NE(nginx.AccessLog().find("/file.bin bytes=4- 200"), std::string::npos) << nginx.AccessLog();
    EXPECT_EQ(Read(target), file);
    EXPECT_EQ(successLength, static_cast<std::int64_t>(file.size()));
    // A digest that had already taken in "junk" and was not started over would differ here, even
    // with the right bytes on disk.
    EXPECT_EQ(successMd5, halvor::EncryptUtils::HashToMD5Hex(std::string_view(file.data(), file.size())));
}

// The bodies never end, so the test finishes only if the download itself stops at its limit. The
// limit comes from the Content-Range header in one case and from the length given with the task in
// the other.
TEST_F(DownloadTest, ATransferPastItsAnnouncedOrExpectedLengthFailsAtOnceAndDropsItsData) {
    halvortest::LoopbackHttpServer endless;
    // A body that never ends, under the status and headers the path names.
    auto serve = [this](int status, std::string contentRange) {
        // Status and header are captured by value, because serve has long returned when a request
        // arrives.
        return [this, status, contentRange](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            if (!contentRange.empty()) res.set_header("Content-Range", contentRange);
            // A chunked body carries no Content-Length, so the client gets no body size from the
            // transfer itself and must hold it against the other two limits.
            res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                {
                    std::lock_guard lock(mutex);
                    if (released) return false;
                }
                return sink.write(std::string(4096, 'e').data(), 4096);
            });
        };
    };
    // Fits the 4 bytes of "part" on disk: the range 4-9 announces 6 more bytes of a file of 10.
    // The first piece of 4096 bytes already goes past that.
    endless.server().Get("/range", serve(206, "bytes 4-9/10"));
    endless.server().Get("/plain", serve(200, ""));
    endless.Start();
    struct Case {
        const char* path;
        std::int64_t expectedLength; // given with the task; 0: none
    };
    // For /plain the 200 answer announces no length, so the 10 given with the task is the only
    // limit.
    for (const Case c : {Case{"/range", 0}, Case{"/plain", 10}}) {
        // c.path + 1 skips the slash, so "/range" gives the file name "endlessrange".
        const fs::path target = dir / (std::string("endless") + (c.path + 1));
        Write(target.string() + ".download", {'p', 'a', 'r', 't'});
        seen = {};
        download->AddDownloadWithMd5(target.string(), endless.Url(c.path), false, {}, c.expectedLength);
        ASSERT_TRUE(RunUntil([&] { return Finished(); })) << c.path;
        ASSERT_EQ(seen.failures.size(), 1u) << c.path;
        EXPECT_EQ(seen.failures[0].second, DownloadAgent::TooLongMessage) << c.path;
        // Unlike after a lost connection or a stall, nothing is kept: bytes from a transfer that
        // broke its announced length must not become the start of a resume.
        EXPECT_FALSE(fs::exists(target.string() + ".download")) << c.path;
        EXPECT_FALSE(fs::exists(target)) << c.path;
    }
}

// The time-out measures the silence between pieces of data, not the length of the transfer.
TEST_F(DownloadTest, StallsLongerThanTheTimeOutFailButSlowChunksInsideItDoNot) {
    halvortest::LoopbackHttpServer slow;
    // /drip/<gap in ms>: five chunks of 1000 bytes, the gap apart.
    slow.server().Get(R"(/drip/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        const int gap = std::stoi(req.matches[1]);
        res.set_content_provider(5000, "application/octet-stream",
                                 [this, gap](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // The first chunk goes out at once, so even the failing case
                                     // has 1000 bytes before its stall begins.
                                     if (offset > 0) ServerPause(std::chrono::milliseconds(gap));
                                     return sink.write(std::string(1000, 'c').data(), 1000);
                                 });
    });
    slow.Start();
    download->SetTimeout(0.4f);
    struct Case {
        int gapMillis;
        bool succeeds;
    };
    // At 120 ms the four gaps add up to 480 ms, more than the time-out of 400 ms, yet each is
    // shorter than it, so the download succeeds. A single gap of 900 ms is too long.
    for (const Case c : {Case{120, true}, Case{900, false}}) {
        seen = {};
        const fs::path target = dir / ("drip" + std::to_string(c.gapMillis));
        download->AddDownload(target.string(), slow.Url("/drip/" + std::to_string(c.gapMillis)), false, {});
        ASSERT_TRUE(RunUntil([&] { return Finished(); })) << c.gapMillis;
        if (c.succeeds) {
            EXPECT_EQ(seen.failures.size(), 0u) << c.gapMillis;
            EXPECT_EQ(fs::file_size(target), 5000u);
        } else {
            ASSERT_EQ(seen.failures.size(), 1u) << c.gapMillis;
            EXPECT_EQ(seen.failures[0].second, "下载超时了");
            EXPECT_EQ(fs::file_size(target.string() + ".download"), 1000u); // kept for a resume
        }
    }
}

// Data keeps coming every 100 ms, so the stall time-out has no long silence to act on; only the
// rule on the average speed can end the slow case.
TEST_F(DownloadTest, ATrickleBelowTheLowSpeedFailsThoughItNeverStalls) {
    halvortest::LoopbackHttpServer drip;
    // /drip/<bytes>: 20 pieces of that many bytes, 100 ms apart.
    drip.server().Get(R"(/drip/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        const std::size_t piece = std::stoul(req.matches[1]);
        res.set_content_provider(20 * piece, "application/octet-stream",
                                 [this, piece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) ServerPause(std::chrono::milliseconds(100));
                                     return sink.write(std::string(piece, 'd').data(), piece);
                                 });
    });
    drip.Start();
    // At least 1000 bytes a second, judged over half a second. The 19 pauses of a whole drip take
    // about 1.9 s, long enough for the rule to act.
    download->SetLowSpeed({1000, 0.5f}); // the rule of 1 KiB/s over 30 s, in small
    struct Case {
        int piece; // bytes per 100 ms
        bool succeeds;
    };
    // 300 bytes every 100 ms is about 3000 bytes a second and passes; 10 bytes is about 100 a
    // second, a tenth of the limit.
    for (const Case c : {Case{300, true}, Case{10, false}}) {
        seen = {};
        const fs::path target = dir / ("drip" + std::to_string(c.piece));
        download->AddDownload(target.string(), drip.Url("/drip/" + std::to_string(c.piece)), false, {});
        ASSERT_TRUE(RunUntil([&] { return Finished(); })) << c.piece;
        if (c.succeeds) {
            EXPECT_EQ(seen.failures.size(), 0u) << c.piece;
        } else {
            ASSERT_EQ(seen.failures.size(), 1u) << c.piece;
            EXPECT_EQ(seen.failures[0].second, DownloadAgent::TooSlowMessage);
        }
    }
}

// Empty arguments are refused by the call itself. Errors that show up once the task runs come
// through the failure event.
TEST_F(DownloadTest, ArgumentAndFileErrorsAreReported) {
    EXPECT_FRAMEWORK_ERROR(download->AddDownload("", "http://127.0.0.1/x", false, {}), "downloadPath is null");
    EXPECT_FRAMEWORK_ERROR(download->AddDownload("x", "", false, {}), "downloadUri is null");

    // The path is not empty, so the call accepts it; it has no directory part, and that is
    // reported when the task is processed.
    download->AddDownload("nodirectory.bin", "file:///etc/hostname", false, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    EXPECT_EQ(seen.failures.back().second, "downloadPath is invalid : nodirectory.bin");

    // A partial file that cannot take more bytes: the write error's text is the failure.
    const fs::path full = dir / "full.bin";
    // Every write to /dev/full fails with ENOSPC. The link has the name of the partial file, so
    // the download opens the device in its place.
    fs::create_symlink("/dev/full", full.string() + ".download");
    // With 20000 bytes to come, a flush size of 4096 makes the writer reach the device during the
    // transfer.
    download->SetFlushSize(4096);
    const fs::path source = dir / "source.bin";
    Write(source, Bytes(20000));
    download->AddDownload(full.string(), "file://" + source.string(), false, {});
    // 2, because seen still holds the failure of the first task.
    ASSERT_TRUE(RunUntil([&] { return Finished(2); }));
    EXPECT_NE(seen.failures.back().second.find("No space left on device"), std::string::npos)
        << seen.failures.back().second;
}

// Uses a real file system of 2 MiB and a source of 3 MiB, so the space runs out in the middle of
// the transfer. Where the process may not mount, the test is skipped.
TEST_F(DownloadTest, AFullDiskDropsThePartialDataRaisesDiskFullAndPausesDownloads) {
    const fs::path small = dir / "small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    // Declared only after the mount succeeded, and run on every way out of the test, including a
    // failed ASSERT. MNT_DETACH takes the mount away even if a file on it is still open.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    int diskFull = 0;
    const EventHandler counter = EventHandler::WithIdentity([&](EventArg) { ++diskFull; }, this, nullptr);
    EventManager::Shared().AddListener(Events::DickFull, counter);
    const fs::path source = dir / "source.bin";
    Write(source, Bytes(3 * 1024 * 1024));

    const fs::path target = small / "big.bin";
    download->AddDownload(target.string(), "file://" + source.string(), false, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    ASSERT_EQ(seen.failures.size(), 1u);
    EXPECT_NE(seen.failures[0].second.find("No space left on device"), std::string::npos) << seen.failures[0].second;
    // The partial data is deleted so that it does not go on filling the disk.
    EXPECT_FALSE(fs::exists(target.string() + ".download"));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(download->Paused());
    // The manager is updated by hand here, so an event that was queued during the download reaches
    // the listener before the count is checked.
    EventManager::Shared().Update(0);
    EXPECT_EQ(diskFull, 1);
    EventManager::Shared().RemoveListener(Events::DickFull, counter);
}

TEST_F(DownloadTest, NoNetworkPausesDownloadsUntilResumed) {
    int noNetwork = 0;
    const EventHandler counter = EventHandler::WithIdentity([&](EventArg) { ++noNetwork; }, this, nullptr);
    EventManager::Shared().AddListener(Events::DownloadFailByNoNetwork, counter);
    const fs::path source = dir / "source.bin";
    Write(source, Bytes(3000));

    // This is state of the whole process and not of the component, so the test sets it back to a
    // reachable value further down.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    download->AddDownload((dir / "a.bin").string(), "http://127.0.0.1:1/a", false, {});
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    // The message names the missing network and not the refused connection, though the address is
    // one where nothing is expected to listen.
    EXPECT_EQ(seen.failures[0].second, "No Internet Connection");
    EXPECT_TRUE(download->Paused());
    EventManager::Shared().Update(0);
    EXPECT_EQ(noNetwork, 1);

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    download->AddDownload((dir / "b.bin").string(), "file://" + source.string(), false, {});
    // The network is back, but that alone does not lift the pause: after ten frames the second
    // task still waits, and the one start on record belongs to the first task.
    player->StepFrames(10);
    EXPECT_EQ(seen.starts.size(), 1u);
    EXPECT_EQ(download->WaitingTaskCount(), 1);
    download->SetDownloadPause(false);
    // Counts the failure of a.bin too, so 2 means that b.bin is done.
    ASSERT_TRUE(RunUntil([&] { return Finished(2); }));
    EXPECT_EQ(seen.successes.size(), 1u);
    EventManager::Shared().RemoveListener(Events::DownloadFailByNoNetwork, counter);
}

TEST_F(DownloadTest, ThreeAgentsRunFiveTasksInTheOrderAdded) {
    const fs::path source = dir / "source.bin";
    Write(source, Bytes(50000));
    // Holds the queue while the tasks are added, so all five are waiting when the first may start.
    download->SetDownloadPause(true);
    std::vector<int> serials;
    for (int i = 0; i < 5; ++i)
        serials.push_back(
            download->AddDownload((dir / ("t" + std::to_string(i))).string(), "file://" + source.string(), false, {}));
    player->StepFrames(3);
    EXPECT_TRUE(seen.starts.empty()); // paused: nothing starts
    download->SetDownloadPause(false);
    // Counts from here, so that the starts in the next Frame() are stamped with frame 0.
    frames = 0;
    Frame();
    ASSERT_EQ(seen.starts.size(), 3u);
    for (const auto& s : seen.starts) EXPECT_EQ(s.frame, 0);
    ASSERT_TRUE(RunUntil([&] { return !seen.successes.empty(); }));
    const int firstDone = seen.successes[0].second;
    ASSERT_TRUE(RunUntil([&] { return Finished(5); }));
    ASSERT_EQ(seen.starts.size(), 5u);
    // An agent that finishes in one frame takes its next task in the following one. With three
    // agents busy, the fourth task therefore starts one frame after the first success.
    EXPECT_EQ(seen.starts[3].frame, firstDone + 1);
    // Serials are compared by position, so this checks the order of the starts; the order in which
    // tasks finish is left open.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(seen.starts[i].serial, serials[i]);
    EXPECT_EQ(seen.successes.size(), 5u);
    EXPECT_FALSE(download->HasPendingDownloads());
}

TEST(DownloadCounterTest, SpeedFollowsTheWindowAndFallsToZeroWithoutBytes) {
    // An update interval of 0 is refused just like a negative one. The third line gives a bad
    // update interval and gets that message.
    EXPECT_FRAMEWORK_ERROR(DownloadCounter(0, 5), "Update interval is invalid.");
    EXPECT_FRAMEWORK_ERROR(DownloadCounter(1, -1), "Record interval is invalid.");
    EXPECT_FRAMEWORK_ERROR(DownloadCounter(-1, 0), "Update interval is invalid.");

    DownloadCounter counter(1, 5);
    counter.Update(0.5f, 0.5f); // nothing recorded: nothing changes
    EXPECT_EQ(counter.CurrentSpeed(), 0);
    // Lengths of zero or less must not count as traffic; the speed is still 0 after a full update
    // interval.
    counter.RecordDownloadedLength(-5);
    counter.RecordDownloadedLength(0);
    counter.Update(1, 1);
    EXPECT_EQ(counter.CurrentSpeed(), 0);
    // 1000 bytes a second for 4 seconds.
    for (int second = 0; second < 4; ++second) {
        // 4000 bytes in 4 seconds, all inside the window of 5, give 1000 a second. Dividing by the
        // full window would give 800.
        counter.RecordDownloadedLength(1000);
        counter.Update(1, 1);
    }
    EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 1000);
    // Then silence: the speed holds while recorded bytes remain inside the window, then falls to 0.
    counter.Update(1, 1);
    EXPECT_GT(counter.CurrentSpeed(), 0);
    // Together with the update above this makes 5 seconds of silence, as long as the window, so
    // the last recorded bytes have left it.
    for (int second = 0; second < 4; ++second) counter.Update(1, 1);
    EXPECT_EQ(counter.CurrentSpeed(), 0);
}
