// The embedded web page in a real headless Chromium against a page of a local test server: a function
// of ours called from the page's script, an evaluated script's value, an error, and a captured frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/LoopbackHttpServer.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/web/WebView.h"

namespace {

// Steps frames (real time passes) until done() or 60 s (a first start of the browser may be slow).
bool StepUntil(engine::Player& player, const std::function<bool()>& done) {
    // The steady clock keeps the limit right even if the system time is changed during the run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < until) {
        player.Step();
        // The short sleep leaves the processor to the browser, a separate process, instead of
        // spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The condition is asked once more, so one that came true in the very last step counts even
    // though the time has run out.
    return done();
}

TEST(WebView, APageCallsBackEvaluatesAndIsCaptured) {
    engine::Log::SetEcho(false);
    halvortest::LoopbackHttpServer server;
    server.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body style='background:#ff0000'><script>"
                        "window.addEventListener('load', function () { Ready({ score: 3, name: '小明' }); });"
                        "</script></body></html>",
                        "text/html; charset=utf-8");
    });
    server.Start();

    engine::Player player(engine::ClockKind::Manual);
    engine::WebView view;
    ASSERT_TRUE(view.Open(server.Url("/page"), 320, 200)) << "chromium-headless-shell is missing (./halvor.sh setup)";
    std::string ready;
    view.RegisterFunction("Ready", [&](const std::string& json) { ready = json; });
    ASSERT_TRUE(StepUntil(player, [&] { return !ready.empty(); }));
    // The argument arrives as compact JSON, with the keys in the order the page wrote them and the
    // Chinese name unescaped.
    EXPECT_EQ(ready, R"({"score":3,"name":"小明"})");
    EXPECT_TRUE(StepUntil(player, [&] { return view.Loaded(); })); // the load event follows the page's call

    // The error starts as "?" because an empty error means success; the wait below could not
    // otherwise tell a good answer from none at all.
    std::string value, error = "?";
    // The parentheses make the braces an object literal; without them the script would begin with
    // a block. The page's #ff0000 reads back as rgb(255, 0, 0), the form in which the browser
    // reports colours.
    view.Evaluate("({ sum: 1 + 2, title: document.body.style.background })",
                  [&](const std::string& v, const std::string& e) {
                      value = v;
                      error = e;
                  });
    ASSERT_TRUE(StepUntil(player, [&] { return error != "?"; }));
    EXPECT_EQ(error, "");
    // The raw string needs its own delimiter because the value contains a closing parenthesis
    // followed by a quote, which would end a plain one early.
    EXPECT_EQ(value, R"js({"sum":3,"title":"rgb(255, 0, 0)"})js");

    std::string thrown;
    view.Evaluate("throw new Error('broken')", [&](const std::string&, const std::string& e) { thrown = e; });
    // An exception in the script comes back as the callback's error text, so a non-empty string is
    // the sign that the answer is here.
    ASSERT_TRUE(StepUntil(player, [&] { return !thrown.empty(); }));
    EXPECT_NE(thrown.find("broken"), std::string::npos);

    std::shared_ptr<engine::Texture> frame;
    // A separate flag marks the callback's arrival, so a capture that delivers a null texture
    // fails at the check of the frame instead of waiting out the 60 seconds.
    bool captured = false;
    view.CaptureFrame([&](std::shared_ptr<engine::Texture> t) {
        frame = std::move(t);
        captured = true;
    });
    ASSERT_TRUE(StepUntil(player, [&] { return captured; }));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 320);
    EXPECT_EQ(frame->height(), 200);
    view.Close();
    EXPECT_FALSE(view.IsOpen());
}

TEST(WebView, WithoutABrowserTheViewStaysBlank) {
    std::vector<std::string> errors;
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) errors.push_back(text);
    });
    engine::WebView::SetBrowserPath("/nonexistent/chromium");
    engine::WebView view;
    EXPECT_FALSE(view.Open("http://127.0.0.1:1/", 10, 10));
    engine::WebView::SetBrowserPath("");
    engine::Log::RemoveListener(listener);
    // The failed Open logs exactly one error. The listener is already removed, so the Evaluate
    // below is not part of this count.
    ASSERT_EQ(errors.size(), 1u);
    std::string value, error;
    // No player steps frames in this test, so the callback has to run before Evaluate returns for
    // the error to be seen.
    view.Evaluate("1", [&](const std::string& v, const std::string& e) { value = v, error = e; });
    EXPECT_EQ(error, "no browser");
}

} // namespace
