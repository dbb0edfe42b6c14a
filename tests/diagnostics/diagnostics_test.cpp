// The testers' overlays: frame-rate texts, the debugging window's label, place and button, the log
// list's lines and kinds, the script-memory buttons and the screenshot key, on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "diagnostics/DebugFloatWindow.h"
#include "diagnostics/FpsDisplay.h"
#include "diagnostics/Jietu.h"
#include "diagnostics/LogView.h"
#include "diagnostics/ResourceCheck.h"
#include "diagnostics/RichText.h"
#include "engine/platform/Application.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/renderer/ImmediateGui.h"
#include "engine/renderer/ScreenRenderer.h"

namespace {

using namespace engine;
using namespace halvor;
namespace fs = std::filesystem;

// Drives the testers' overlays by hand-stepped frames and checks their state and, where drawing
// matters, the pixels they leave. A test adds its overlay through Add, moves time with the player,
// then reads labels, rates or log lines from the component. Tests that draw call Screen first,
// since it makes the headless renderer and a camera clearing to opaque black, the colour the pixel
// checks take as empty. A frame is stepped before it is rendered, so the overlay has run when its
// pixels are read. TearDown destroys the recorded objects while the renderer and player still
// exist.
class DiagnosticsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (SceneObject* o : objects) SceneObject::DestroyImmediate(o);
        renderer.reset();
    }
    // Gives the component an object of its own and records that object for TearDown; a test must
    // not destroy it too.
    template <class T> T* Add() {
        SceneObject* o = SceneObject::Create("Overlay");
        objects.push_back(o);
        return o->AddComponent<T>();
    }
    void Screen(int w, int h) {
        engine::Screen::SetResolution(w, h);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
        SceneObject* eye = SceneObject::Create("Camera");
        objects.push_back(eye);
        eye->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    }
    // Takes a new screenshot on every call, so it suits a few single pixels; whole-frame scans
    // keep one shot and pass it to Find. Screen must have run, or renderer is null.
    Color Pixel(int x, int yFromTop) { return renderer->Screenshot()->GetPixel(x, yFromTop); }

    Player player{ClockKind::Manual};
    std::unique_ptr<render::ScreenRenderer> renderer;
    std::vector<SceneObject*> objects;
};

TEST_F(DiagnosticsTest, FpsDisplayReportsWholeFramesPerSecond) {
    auto* fps = Add<FpsDisplay>();
    EXPECT_FLOAT_EQ(fps->FpsMeasuringDelta, 1);
    // 30 frames of 1/30 s add up to the one-second measuring interval, so the rate becomes 30 / 1
    // = 30.
    player.StepFrames(30, 1.0 / 30);
    EXPECT_NEAR(fps->m_FPS, 30, 1e-4);
    EXPECT_EQ(fps->Label(), "FPS: 30");
    // A finished measurement starts the count again from zero, so the next one does not include
    // these frames.
    EXPECT_EQ(fps->m_FrameCount, 0);
    player.StepFrames(45, 1.0 / 60); // 0.75 s: not measured yet
    EXPECT_EQ(fps->Label(), "FPS: 30");
    // 45 + 20 = 65 frames of 1/60 s make about 1.08 s, past the interval, so the new rate replaces
    // the old one.
    player.StepFrames(20, 1.0 / 60);
    EXPECT_NEAR(fps->m_FPS, 60, 1e-3);
}

TEST_F(DiagnosticsTest, DebugWindowDefaultsAndLabel) {
    auto* w = Add<DebugFloatWindow>();
    struct Case {
        Rect actual, expected;
    } rects[] = {
        {w->m_DragRect, {0, 0, FLT_MAX, 25}}, {w->m_IconRect, {10, 10, 60, 60}}, {w->m_WindowRect, {10, 10, 640, 480}}};
    for (const Case& c : rects) EXPECT_EQ(c.actual, c.expected);
    EXPECT_FLOAT_EQ(w->m_WindowScale, 1);
    // Two decimals are printed with rounding and padding: 29.996 becomes 30.00, and 59.5 becomes
    // 59.50.
    EXPECT_EQ(DebugFloatWindow::FpsLabel(29.996), "<color=#ffffffff><b>FPS: 30.00</b></color>");
    EXPECT_EQ(DebugFloatWindow::FpsLabel(59.5), "<color=#ffffffff><b>FPS: 59.50</b></color>");
    EXPECT_EQ(RichText::Parse(DebugFloatWindow::Title).text, "DEBUGGER");
    player.StepFrames(30, 1.0 / 30); // the counter averages over half a second
    EXPECT_NEAR(w->m_FpsCounter.currentFps(), 30, 1e-3);
}

TEST_F(DiagnosticsTest, RichTextTags) {
    // An empty color or size means the parser must leave that property unset. In the first row the
    // alpha digits 80 are hexadecimal, hence 128 / 255; the last row has six digits and no closing
    // tag, and still gives an opaque colour.
    struct Case {
        const char* markup;
        std::string text;
        std::optional<Color> color;
        std::optional<float> size;
    } cases[] = {
        {"<color=#ff000080><b>A</b></color>", "A", Color{1, 0, 0, 128 / 255.0f}, std::nullopt},
        {"<size=100>清理</size>", "清理", std::nullopt, 100.0f},
        {"a < b <i>", "a < b <i>", std::nullopt, std::nullopt}, // not tags of ours: kept
        {"<color=#00ff00>x", "x", Color{0, 1, 0, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        RichText r = RichText::Parse(c.markup);
        EXPECT_EQ(r.text, c.text) << c.markup;
        EXPECT_EQ(r.color.has_value(), c.color.has_value()) << c.markup;
        // EXPECT does not stop the test, so both optionals are checked before they are
        // dereferenced.
        if (c.color && r.color) {
            EXPECT_NEAR(r.color->a, c.color->a, 1e-6) << c.markup;
        }
        EXPECT_EQ(r.size, c.size) << c.markup;
    }
}

TEST_F(DiagnosticsTest, LogViewLinesAndKinds) {
    Log::SetEcho(false);
    auto* view = Add<LogView>();
    EXPECT_EQ(LogView::instance(), view);
    Log::Info("plain");
    Log::Warning("careful");
    Log::Error("broken");
    Log::SetEcho(true);
    // ASSERT rather than EXPECT, because the loop below indexes three lines.
    ASSERT_EQ(view->Chat().size(), 3u);
    struct Case {
        const char* author;
        const char* start;
        bool trace;
        int kind;
    } cases[] = {{"Log", "plain", false, 1},
                 {"Warning", "careful\nStackTrace:", true, 1},
                 {"Error", "broken\nStackTrace:", true, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& line = view->Chat()[i];
        EXPECT_EQ(line.author, cases[i].author);
        // rfind with position 0 can match at the start only, so this is a starts-with test; the
        // trace after it differs from build to build.
        EXPECT_EQ(line.message.rfind(cases[i].start, 0), 0u) << line.message;
        EXPECT_EQ(line.message.find("StackTrace:") != std::string::npos, cases[i].trace);
        EXPECT_EQ(line.kind, cases[i].kind);
        EXPECT_EQ(line.time.size(), 8u);
    }
    EXPECT_GT(view->Chat()[1].message.size(), std::string("careful\nStackTrace:").size()); // frames listed
    // Called directly with a known trace, so the whole joined message can be compared. The kind is
    // 1 here, although an Error line gets 0.
    view->HandleLog("x", "at here", LogType::Exception);
    EXPECT_EQ(view->Chat().back().message, "x\nStackTrace:at here");
    EXPECT_EQ(view->Chat().back().kind, 1);
    EXPECT_TRUE(view->sceneObject()->keptAcrossSceneLoads());
}

// A worker's message waits for the main thread's next frame: the list is never touched off it.
TEST_F(DiagnosticsTest, LogViewTakesWorkerLinesAtTheNextFrame) {
    Log::SetEcho(false);
    auto* view = Add<LogView>();
    // join makes sure the message has been logged before the list is checked, so an empty list
    // means it is waiting, not late.
    std::thread([] { Log::Error("from a worker"); }).join();
    Log::SetEcho(true);
    EXPECT_TRUE(view->Chat().empty());
    player.StepFrames(1, 1.0 / 30);
    ASSERT_EQ(view->Chat().size(), 1u);
    EXPECT_EQ(view->Chat()[0].message.rfind("from a worker\nStackTrace:", 0), 0u);
    EXPECT_EQ(view->Chat()[0].kind, 0);
}

TEST_F(DiagnosticsTest, ResourceCheckButtons) {
    std::vector<std::string> calls;
    ResourceCheck::SetActions({[&] { calls.push_back("print"); },
                               [&](bool before) { calls.push_back(before ? "before" : "after"); },
                               [&] { calls.push_back("compare"); }});
    EXPECT_STREQ(ResourceCheck::Labels[0], "<size=100>清理</size>");
    EXPECT_STREQ(ResourceCheck::Labels[4], "<size=100>开始对比</size>");
    // Five presses give four recorded calls: one of the buttons uses none of the three actions.
    // The snapshot action serves two buttons and tells them apart by its flag.
    for (int i = 0; i < 5; ++i) ResourceCheck::Press(i);
    EXPECT_EQ(calls, (std::vector<std::string>{"print", "before", "after", "compare"}));
    // The actions hold references to the local calls, so they are replaced before it goes out of
    // scope.
    ResourceCheck::SetActions({});
}

TEST_F(DiagnosticsTest, DebugWindowDrawsAtItsPlaceAndItsButtonOpensThePanel) {
    Screen(400, 300);
    auto* w = Add<DebugFloatWindow>();
    player.Step();
    player.Step();
    ASSERT_TRUE(renderer->Render());
    // The window starts at 10, 10 and its strip is 25 high, so row 20 lies inside the strip.
    EXPECT_NE(Pixel(30, 20), (Color{0, 0, 0, 1})); // the window's title strip
    EXPECT_EQ(Pixel(300, 250), (Color{0, 0, 0, 1}));
    EXPECT_FALSE(w->panelOpen());
    // Press and release over the button (below the strip and 5 units of space).
    Input::SetMousePosition({60, 300 - 70});
    // Mouse y counts from the bottom, so 300 - 70 is 70 below the top; the button starts at 10 +
    // 25 + 5 = 40. Press and release go into separate frames so the window sees both states.
    Input::SetMouseButton(0, true);
    player.Step();
    renderer->Render();
    Input::SetMouseButton(0, false);
    player.Step();
    renderer->Render();
    EXPECT_TRUE(w->panelOpen());
    Input::SetMousePosition({-1, -1});
    player.Step();
    ASSERT_TRUE(renderer->Render());
    // Starting at 10, 10 the panel reaches to 650, 490, past this pixel, which was background
    // before the click.
    EXPECT_NE(Pixel(300, 250), (Color{0, 0, 0, 1})); // the 640 x 480 panel now covers it
}

// The bounds of the pixels of the frame for which `pick` holds, in pixels from the top left.
struct Bounds {
    // Starts inside out, so the first picked pixel sets all four edges. If nothing is picked,
    // width() is -1 - 2147483647 + 1, a negative number that still fits an int, and a check for
    // more than 0 catches it.
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    // Both edges are inside the bounds, hence the + 1: left 10 and right 12 make 3 pixels.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};
// Scans full rows from top to bottom inclusive, so a whole frame ends at height - 1. With top
// greater than bottom no pixel is read and the bounds stay empty.
template <class Pick> Bounds Find(const Texture& shot, int top, int bottom, Pick pick) {
    Bounds b;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (pick(shot.GetPixel(x, y))) {
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
            }
    return b;
}

TEST_F(DiagnosticsTest, DebugWindowScalesAsAWholeAndItsFrameRateFitsTheButton) {
    Screen(800, 600);
    auto* w = Add<DebugFloatWindow>();
    // Returns the bounds of everything that is not background; the scale stays set on the window
    // afterwards.
    auto drawn = [&](float scale, double frameTime = 1.0 / 60) {
        w->m_WindowScale = scale;
        player.StepFrames(3, frameTime); // the window fits itself to its contents on the next pass
        EXPECT_TRUE(renderer->Render());
        auto shot = renderer->Screenshot();
        return Find(*shot, 0, shot->height() - 1, [](Color c) { return c != Color{0, 0, 0, 1}; });
    };
    const Bounds one = drawn(1), two = drawn(2);
    EXPECT_EQ(one.left, 10);
    // The position scales along with the size: 10 units from the left become 20 pixels.
    EXPECT_NEAR(two.left, 20, 1);
    EXPECT_NEAR(two.width(), 2 * one.width(), 2) << one.width();
    EXPECT_NEAR(two.height(), 2 * one.height(), 2) << one.height();

    // A rate of millions: the label is set smaller and stays centred in the button, not cut at its edge.
    w->m_FpsCounter = FpsCounter(1e-9); // measured over each frame
    // Frames of 1e-7 s are longer than the counter's 1e-9 s interval and give a rate near 1 /
    // 1e-7, ten million.
    const Bounds window = drawn(1, 1e-7);
    ASSERT_GT(w->m_FpsCounter.currentFps(), 1e6);
    auto shot = renderer->Screenshot();
    // Skips the 25-pixel title strip, whose own text would match too, and takes near-white pixels
    // as the label.
    const Bounds text = Find(*shot, window.top + 25, window.bottom, [](Color c) { return c.r > 0.8f && c.b > 0.8f; });
    // Looks for clearly blue pixels in the label's rows only, which gives the button's left and
    // right edges at that height.
    const Bounds button = Find(*shot, text.top, text.bottom, [](Color c) { return c.b > c.r + 0.2f; });
    ASSERT_GT(text.width(), 0);
    EXPECT_GE(button.right - text.right, 4) << "the label reaches the button's edge"; // its padding
    EXPECT_NEAR(text.left - button.left, button.right - text.right, 2);
}

TEST_F(DiagnosticsTest, ScreenshotKeySavesAtDoubleSize) {
    const fs::path root = fs::temp_directory_path() / "halvor_jietu";
    fs::create_directories(root);
    Application::SetPaths(root.string(), root.string(), root.string());
    Screen(30, 20);
    Add<Jietu>();
    // A frame without the key comes first, to show that no file is written unasked.
    player.Step();
    EXPECT_FALSE(fs::exists(root / "fileName11.png"));
    Input::PressKey(KeyCode::A);
    player.Step();
    ASSERT_TRUE(fs::exists(root / "fileName11.png"));
    std::ifstream in(root / "fileName11.png", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto shot = Texture::DecodePng("shot", bytes);
    ASSERT_TRUE(shot);
    // Twice the 30 x 20 screen in both directions.
    EXPECT_EQ(shot->width(), 60);
    EXPECT_EQ(shot->height(), 40);
    fs::remove_all(root);
}

} // namespace
