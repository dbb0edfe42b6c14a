// The web request component, its agents and helpers, and web texture images against a server of ours
// on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

#include "common/JpegPicture.h"
#include "common/LoopbackHttpServer.h"
#include "download_fixture.h"
#include "engine/uikit/RawImage.h"
#include "framework/EventComponent.h"
#include "framework/GameEntry.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebRequestEventArgs.h"
#include "framework/WebTextureComponent.h"
#include "framework/WebTextureImage.h"

using namespace halvor;
using namespace halvor::OrinFramework;

namespace {

// Paints each pixel the same solid red, so a test can look at the size and at one pixel to tell
// that the bytes were really decoded: the /png route serves 3 by 2, and pixel (1, 1) must then
// read r = 1.0.
std::vector<std::uint8_t> Png(int w, int h) {
    engine::Texture t("p", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, engine::Color{1, 0, 0, 1});
    return t.EncodePng();
}

// One callback as Into records it. The text holds the body when the request succeeded and the
// error message when it failed.
struct Answer {
    bool success;
    std::string text;
};

// Gives each test a scene with the three components and a loopback server whose routes misbehave
// on demand. The handlers run on server threads while the test steps the player, so `mutex` guards
// `arrivals` and `released`, and `changed` wakes both sides: handlers waiting for a release and
// tests waiting for an arrival. `served` and `stopping` are atomic because they are read without
// that lock.
class WebRequestTest : public NetworkFrameworkTest {
protected:
    // The base class goes first because `object` and `player` come from it. The routes are in
    // place before the server starts, and the components are there before the first step.
    void SetUp() override {
        NetworkFrameworkTest::SetUp();
        auto& s = http.server();
        s.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            // Counting the answers lets a test tell a fetched picture from one taken out of the
            // cache.
            ++served;
            res.set_content("你好", "text/plain");
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Method, content type and body are joined with "|", so one comparison checks how the
            // whole request went out.
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        s.Get(R"(/hold/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // The arrival is noted before the wait, so `arrivals` keeps the order in which
            // requests reached the server, whatever the order of their answers.
            arrivals.push_back(std::stoi(req.matches[1]));
            changed.notify_all();
            // Waiting gives up the lock, so other held requests can come in and be noted
            // meanwhile. The five seconds bound the wait if a test fails before it releases this
            // id.
            changed.wait_for(lock, std::chrono::seconds(5),
                             [&] { return stopping || released.count(std::stoi(req.matches[1])); });
            // The id is the body, so a test can tell which held request an answer belongs to.
            res.set_content(req.matches[1], "text/plain");
        });
        s.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                // Up to 40 single bytes with 25 ms between them make a body that lasts about one
                // second, yet is never silent for long. A failed write means that the client has
                // gone, and ends the answer.
                for (int i = 0; i < 40 && !stopping; ++i) {
                    if (!sink.write("x", 1)) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
                }
                // Marks the regular end of the chunked body. It is reached after the 40 bytes and
                // also when `stopping` ends the loop early.
                sink.done();
                return true;
            });
        });
        s.Get("/png", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            auto png = Png(3, 2);
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        s.Get("/jpg", [](const httplib::Request&, httplib::Response& res) {
            auto jpg = halvortest::EncodeJpeg(5, 4, 90);
            res.set_content(std::string(jpg.begin(), jpg.end()), "image/jpeg");
        });
        s.Get("/corrupt", [](const httplib::Request&, httplib::Response& res) {
            // Begins like a PNG file but is none. It is served as a normal answer, so the request
            // succeeds and only the decoding can fail.
            res.set_content("\x89PNG not really", "image/png");
        });
        http.Start();
        events = object->AddComponent<EventComponent>();
        web = object->AddComponent<WebRequestComponent>();
        textures = object->AddComponent<WebTextureComponent>();
        player->Step(); // the component makes its agents when it first runs
    }
    // Lets the held and dripping handlers finish before the base class takes its part down. The
    // flag is set under the mutex so that a handler which has just tested its condition, but does
    // not sleep yet, cannot miss the wake-up.
    void TearDown() override {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        NetworkFrameworkTest::TearDown();
    }

    // The handler keeps a reference to the vector, so the vector has to live until its requests
    // have ended. A lambda cannot be compared, so the vector's address serves as the handler's
    // identity.
    WebRequestHandler Into(std::vector<Answer>& answers) {
        return WebRequestHandler::WithIdentity(
            [&answers](bool ok, const std::string& text) {
                answers.push_back({ok, text});
            },
            &answers, nullptr);
    }
    // Ids stay in the set, so a request that arrives after its release passes at once. All waiters
    // are woken because each one waits for a different id or for an arrival count.
    void Release(int id) {
        std::lock_guard lock(mutex);
        released.insert(id);
        changed.notify_all();
    }
    // Blocks without stepping the player, so the requests must have been sent already; the tests
    // run a frame before they call it. Returns false when fewer than n arrived within five
    // seconds.
    bool WaitArrivals(std::size_t n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return arrivals.size() >= n; });
    }
    engine::SceneObject* ImageObject(const std::string& name) {
        return engine::SceneObject::Create(name, object->transform());
    }

    halvortest::LoopbackHttpServer http;
    EventComponent* events = nullptr;
    WebRequestComponent* web = nullptr;
    WebTextureComponent* textures = nullptr;
    std::atomic<int> served{0};
    std::mutex mutex;
    std::condition_variable changed;
    // Ids of the /hold requests in the order they came in, guarded by `mutex`.
    std::vector<int> arrivals;
    std::set<int> released;
    std::atomic<bool> stopping{false}; // the drip handler reads it without the lock
};

} // namespace

// Sends a plain GET, a raw text body and a form side by side, then two requests that must fail in
// different ways. Success and failure both come through the same handler and differ in the flag
// and the text.
TEST_F(WebRequestTest, PlainRequestsCallBackWithTheTextOrTheError) {
    EXPECT_EQ(web->TotalAgentCount(), 3);
    EXPECT_EQ(GameEntry::WebRequest(), web);
    ASSERT_NE(object->transform()->Find("Web Request Agent Instances"), nullptr);
    std::vector<Answer> answers;
    auto form = std::make_shared<engine::WWWForm>();
    form->AddField("name", "a b");
    form->AddField("n", "1");
    web->AddWebRequest(http.Url("/text"), Into(answers));
    web->AddWebRequest(http.Url("/echo"), std::string("raw\xff"), Into(answers));
    web->AddWebRequest(http.Url("/echo"), std::nullopt, form, 0, {}, Into(answers));
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 3; }));
    // The three run at the same time and may answer in any order, so they are sorted by text. The
    // two echoes begin with "POST" and differ at "name" against "raw"; the Chinese text starts
    // with a byte above ASCII and so comes last.
    std::sort(answers.begin(), answers.end(), [](auto& a, auto& b) { return a.text < b.text; });
    // The form keeps the order in which its fields were added and writes the space as %20, not as
    // "+".
    EXPECT_EQ(answers[0].text, "POST|application/x-www-form-urlencoded|name=a%20b&n=1");
    EXPECT_EQ(answers[1].text, "POST|application/x-www-form-urlencoded|raw\xef\xbf\xbd"); // sent as UTF-8 text
    EXPECT_EQ(answers[2].text, "你好");
    for (auto& a : answers) EXPECT_TRUE(a.success);

    struct Case {
        std::string url;
        const char* error;
    };
    // The first address reaches the server and gets its 404 status line as the error. The second
    // points to a port where no server is expected, so the connection itself fails and there is no
    // status to report.
    for (const Case& c : {Case{http.Url("/missing"), "HTTP/1.1 404 Not Found"},
                          Case{"http://127.0.0.1:1/", "Cannot connect to destination host"}}) {
        answers.clear();
        web->AddWebRequest(c.url, Into(answers));
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
        EXPECT_FALSE(answers[0].success);
        EXPECT_EQ(answers[0].text, c.error);
    }
}

TEST_F(WebRequestTest, MisuseRaisesItsErrors) {
    std::vector<Answer> answers;
    EXPECT_FRAMEWORK_ERROR(web->AddWebRequest("", Into(answers)), "Web request uri is invalid.");
    // The player is not stepped after this component is added, so it has had no chance to make its
    // agents, unlike the one from SetUp.
    auto* fresh = engine::SceneObject::Create("Fresh")->AddComponent<WebRequestComponent>();
    EXPECT_FRAMEWORK_ERROR(fresh->AddWebRequest(http.Url("/text"), Into(answers)),
                           "You must add web request agent first.");
    engine::SceneObject::DestroyImmediate(fresh->sceneObject());
}

// Ids 0, 1 and 2 take the three agents while 3 and 4 wait. The answer to 1 lets 3 start, and the
// removal of 0 lets 4 start. In the end 1, 2, 3 and 4 have answered, which makes four callbacks
// for five requests.
TEST_F(WebRequestTest, FiveRequestsRunThreeAtATimeInTheOrderAdded) {
    std::vector<Answer> answers;
    std::vector<int> serials;
    for (int i = 0; i < 5; ++i)
        serials.push_back(web->AddWebRequest(http.Url("/hold/" + std::to_string(i)), Into(answers)));
    Frame();
    ASSERT_TRUE(WaitArrivals(3));
    // Gives a fourth request several frames in which it would be sent if the limit did not hold.
    player->StepFrames(5);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(arrivals.size(), 3u);
    }
    // Five were added and three are running, which leaves two.
    EXPECT_EQ(web->WaitingTaskCount(), 2);
    Release(1);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0].text, "1");
    ASSERT_TRUE(RunUntil([&] {
        std::lock_guard lock(mutex);
        return arrivals.size() == 4;
    }));
    // The first three run side by side and may arrive in any order, so their places are not
    // checked. The fourth place must belong to 3, the head of the waiting line.
    EXPECT_EQ(arrivals[3], 3);
    // Removing a running request frees its agent for the last one; its callback never comes.
    EXPECT_TRUE(web->RemoveWebRequest(serials[0]));
    // The serial is no longer known after the first removal, so a second one reports false instead
    // of raising an error.
    EXPECT_FALSE(web->RemoveWebRequest(serials[0]));
    ASSERT_TRUE(RunUntil([&] {
        std::lock_guard lock(mutex);
        return arrivals.size() == 5;
    }));
    // Id 0 is released too, so that its handler on the server ends although nobody waits for the
    // answer any more.
    for (int id : {0, 2, 3, 4}) Release(id);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 4; }));
    for (auto& a : answers) EXPECT_NE(a.text, "0");
    EXPECT_FALSE(web->HasPendingWebRequests());
}

// The body takes about 40 x 25 ms = 1 second, and a byte comes long before 0.3 seconds of silence
// pass. The request fails only because the limit counts its whole duration and does not start
// again with each byte.
TEST_F(WebRequestTest, ARequestLongerThanTheTimeOutFailsEvenWhileDataArrives) {
    web->SetTimeout(0.3f);
    std::vector<Answer> answers;
    web->AddWebRequest(http.Url("/drip"), Into(answers));
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(answers[0].text, "Timeout");
}

// A texture request does not call its handler. The handler and the user data travel in the event
// arguments, and whoever subscribed to the event gets them. One request succeeds and one fails, so
// both events are seen.
TEST_F(WebRequestTest, TextureRequestsFireTheirEventsThroughTheEventComponent) {
    std::vector<int> successes;
    std::string failure;
    int handlerCalls = 0;
    // The explicit identity makes the handler comparable, which the check against HandlerForLua()
    // in the success event needs.
    const WebTextureRequestHandler handler = WebTextureRequestHandler::WithIdentity(
        [&](bool, const std::string&, const std::any&) { ++handlerCalls; }, &handlerCalls, nullptr);
    const EventComponent::EventHandler onSuccess = EventComponent::EventHandler::WithIdentity(
        [&](void* sender, GameEventArgs& e) {
            auto& s = dynamic_cast<WebRequestSuccessEventArgs&>(e);
            EXPECT_EQ(sender, web);
            EXPECT_TRUE(s.HandlerForLua() == handler);
            EXPECT_EQ(std::any_cast<int>(s.UserData), 42);
            successes.push_back(s.SerialId);
        },
        &successes, nullptr);
    const EventComponent::EventHandler onFailure = EventComponent::EventHandler::WithIdentity(
        [&](void*, GameEventArgs& e) { failure = dynamic_cast<WebRequestFailureEventArgs&>(e).ErrorMessage; }, &failure,
        nullptr);
    events->Subscribe(WebRequestSuccessEventArgs::EventId, onSuccess);
    events->Subscribe(WebRequestFailureEventArgs::EventId, onFailure);
    const int serial = web->AddWebTextureRequest(http.Url("/png"), std::nullopt, nullptr, 0, 42, handler);
    web->AddWebTextureRequest(http.Url("/missing"), handler);
    ASSERT_TRUE(RunUntil([&] { return !successes.empty() && !failure.empty(); }));
    EXPECT_EQ(successes, std::vector<int>{serial});
    EXPECT_EQ(failure, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(handlerCalls, 0); // it only travels in the event
    // Both handlers write to locals of this test through references, so they have to leave the
    // event component before those locals go. They are found by the same handler values that were
    // subscribed.
    events->Unsubscribe(WebRequestSuccessEventArgs::EventId, onSuccess);
    events->Unsubscribe(WebRequestFailureEventArgs::EventId, onFailure);
}

TEST_F(WebRequestTest, WebImagesShowDecodedPicturesAndShareTheCache) {
    auto* first = ImageObject("First")->AddComponent<WebTextureImage>();
    auto* second = ImageObject("Second")->AddComponent<WebTextureImage>();
    // Both loads are asked for before a frame runs, so neither can find the other's picture in the
    // cache.
    first->LoadWebTexture(http.Url("/png"));
    second->LoadWebTexture(http.Url("/png"));
    ASSERT_TRUE(RunUntil([&] { return first->RawImage()->texture() && second->RawImage()->texture(); }));
    EXPECT_EQ(served, 2); // two images, two requests, two decoded copies
    EXPECT_NE(first->RawImage()->texture(), second->RawImage()->texture());
    EXPECT_EQ(first->RawImage()->texture()->width(), 3);
    EXPECT_EQ(first->RawImage()->texture()->GetPixel(1, 1).r, 1.0f);
    // The cache holds one of the two decoded copies. Which one depends on the order of the
    // answers, so either is accepted.
    const auto cached = textures->GetWebTexture(http.Url("/png"));
    EXPECT_TRUE(cached == first->RawImage()->texture() || cached == second->RawImage()->texture());

    // A cached address shows at once and asks nothing.
    auto* third = ImageObject("Third")->AddComponent<WebTextureImage>();
    third->LoadWebTexture(http.Url("/png"));
    // No frame is stepped between the load and this check: a cached picture has to be shown inside
    // LoadWebTexture itself.
    EXPECT_EQ(third->RawImage()->texture(), cached);
    EXPECT_EQ(third->Serial(), WebTextureImage::NoRequest);

    // A second load before the first answer cancels the first; JPEG decodes too.
    third->LoadWebTexture(http.Url("/text"));
    const int cancelled = third->Serial();
    third->LoadWebTexture(http.Url("/jpg"));
    EXPECT_NE(third->Serial(), cancelled);
    // The image still shows the cached picture, so a texture being present proves nothing here.
    // The serial going back to NoRequest is what tells that the answer was dealt with.
    ASSERT_TRUE(RunUntil([&] { return third->Serial() == WebTextureImage::NoRequest; }));
    EXPECT_EQ(third->RawImage()->texture()->width(), 5);

    // A picture that does not decode changes nothing and logs one error.
    std::vector<std::string> errors;
    const int token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    // Kept so that the same texture object, not just a similar picture, can be expected after the
    // failed load.
    const auto shown = third->RawImage()->texture();
    third->LoadWebTexture(http.Url("/corrupt"));
    ASSERT_TRUE(RunUntil([&] { return third->Serial() == WebTextureImage::NoRequest; }));
    // Two more frames would bring out an error that is logged a second time.
    player->StepFrames(2);
    // The listener writes to `errors`, a local, so it must be gone before this test returns.
    engine::Log::RemoveListener(token);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(third->RawImage()->texture(), shown);
    EXPECT_EQ(textures->GetWebTexture(http.Url("/corrupt")), nullptr);

    third->ClearShowImage();
    EXPECT_EQ(third->RawImage()->texture(), nullptr);
    textures->ClearAll();
    // ClearAll destroys the cached texture itself and does not merely forget it; `cached` still
    // lets the test ask about its state.
    EXPECT_TRUE(cached->destroyed());
    EXPECT_FRAMEWORK_ERROR(textures->AddWebTexture("", shown), "AddWebTexture param imageUrl is null!");
    EXPECT_FRAMEWORK_ERROR(textures->AddWebTexture("u", nullptr), "AddWebTexture param texture2D is null!");
}

TEST_F(WebRequestTest, AnImageDestroyedWhileLoadingLeavesNoSubscriptionAndNoRequest) {
    auto* image = ImageObject("Gone")->AddComponent<WebTextureImage>();
    // Bind builds a handler from the method and the object, equal to the one the image subscribed.
    // Check can therefore look for the subscription although the image does not hand out its
    // handler.
    const auto success = EventComponent::EventHandler::Bind<&WebTextureImage::OnWebGetTextureSuccess>(image);
    const auto failure = EventComponent::EventHandler::Bind<&WebTextureImage::OnWebGetTextureFailure>(image);
    EXPECT_TRUE(events->Check(WebRequestSuccessEventArgs::EventId, success));
    // This test never releases id 9, so the request is surely still running when the image is
    // destroyed. TearDown lets the server's handler go.
    image->LoadWebTexture(http.Url("/hold/9"));
    Frame();
    ASSERT_TRUE(WaitArrivals(1));
    engine::SceneObject::DestroyImmediate(image->sceneObject());
    EXPECT_FALSE(events->Check(WebRequestSuccessEventArgs::EventId, success));
    EXPECT_FALSE(events->Check(WebRequestFailureEventArgs::EventId, failure));
    EXPECT_FALSE(web->HasPendingWebRequests());
}
