// The world fog's cell encoding, saved file and fade on the fixed step, and the capture helpers'
// regions, file names and camera pictures, on the manual clock and a headless renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppConst.h"
#include "engine/platform/Application.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/ScreenRenderer.h"
#include "render/CameraUtil.h"
#include "render/WorldFog.h"

namespace {

using namespace engine;
using halvor::CameraUtil;
using halvor::WorldFog;
namespace fs = std::filesystem;

// Reads in binary, so a comparison sees the exact bytes. A file that can't be opened gives an
// empty string rather than an exception, and the comparison then fails.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives a test its own data directory and gathers the errors logged while it runs, so a test can
// check how many were raised as well as their text.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("halvor_effects_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed and test name can repeat between runs, so remains of an earlier run are cleared
        // before the paths point here.
        fs::remove_all(root);
        fs::create_directories(root);
        Application::SetPaths(root.string(), root.string(), root.string());
        // The listener holds this fixture's address, so the token must be kept for TearDown to
        // remove it.
        token = Log::AddListener([this](LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        // Goes first, so nothing logged while the objects are destroyed reaches the list.
        Log::RemoveListener(token);
        for (SceneObject* o : objects) SceneObject::DestroyImmediate(o);
        renderer.reset();
        fs::remove_all(root);
    }
    // The fixed arguments show up in the tests as local depth 3, sorting order 7, fade speed 1 and
    // delay 0.5. The object is put in the list that TearDown destroys, so callers must not destroy
    // it themselves.
    WorldFog* Fog(int width, int height) {
        SceneObject* o = SceneObject::Create("Fog");
        objects.push_back(o);
        o->AddComponent<SpriteRenderer>();
        auto* fog = o->AddComponent<WorldFog>();
        fog->InitParams(width, height, 3, 7, 1, 0.5f);
        return fog;
    }
    fs::path FogFile(const std::string& user, int map) {
        return fs::path(halvor::AppConst::DataPath()) / "OpenWorldPath" / user / (std::to_string(map) + ".json");
    }
    // The texture pixel of cell i (row 0 at the bottom).
    static WorldFog::Pixel CellPixel(const WorldFog& fog, int i, int width) {
        // Cells count from the bottom row but GetPixel counts rows from the top, hence the flip.
        // In a 3 by 2 grid cell 4 is x = 4 % 3 = 1 and y = 2 - 1 - 4 / 3 = 0, the upper row.
        const auto& t = *fog.texture();
        Color c = t.GetPixel(i % width, t.height() - 1 - i / width);
        // The cast truncates, so adding a half rounds to the nearest byte; a channel that comes
        // back slightly under 1 still gives 255.
        auto b = [](float f) { return static_cast<std::uint8_t>(f * 255 + 0.5f); };
        return {b(c.r), b(c.g), b(c.b), b(c.a)};
    }

    Player player;
    fs::path root;
    int token = 0;
    std::vector<std::string> errors;
    std::vector<SceneObject*> objects;
    std::unique_ptr<render::ScreenRenderer> renderer;
};

// Red marks an old state of 0, green a new state of 0, blue an old state of 1 and alpha a new
// state of 1. So 0 to 1 sets red and alpha, and states other than 0 and 1 set no channel.
TEST_F(EffectsTest, FogPixelEncoding) {
    struct Case {
        int oldState, newState;
        WorldFog::Pixel expected;
    } cases[] = {
        {0, 0, {255, 255, 0, 0}}, {1, 1, {0, 0, 255, 255}}, {2, 2, {0, 0, 0, 0}},   {7, 7, {0, 0, 0, 0}},
        {0, 1, {255, 0, 0, 255}}, {1, 0, {0, 255, 255, 0}}, {0, 2, {255, 0, 0, 0}}, {2, 1, {0, 0, 0, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldFog::Encode(c.oldState, c.newState), c.expected) << c.oldState << "->" << c.newState;
}

TEST_F(EffectsTest, FogInitSetsSizeOrderAndDepth) {
    WorldFog* fog = Fog(4, 3);
    auto& material = *fog->spriteRenderer()->material();
    EXPECT_EQ(material.shader(), "Custom/WorldFog");
    EXPECT_EQ(material.GetInt("_SizeX"), 4);
    EXPECT_EQ(material.GetInt("_SizeY"), 3);
    EXPECT_EQ(fog->spriteRenderer()->sortingOrder, 7);
    EXPECT_EQ(fog->transform()->localScale().x, 4);
    EXPECT_EQ(fog->transform()->localPosition().z, 3);
}

TEST_F(EffectsTest, FogLoadsTheSavedFileOrAZeroGrid) {
    struct Case {
        const char* file;
        std::vector<int> states;
        std::string saved;
    } cases[] = {
        {nullptr, {0, 0, 0, 0, 0, 0}, R"({"data":[0,0,0,0,0,0]})"},
        {R"({"data":[1,0,5,-1,0,1]})", {1, 0, 1, -1, 0, 1}, R"({"data":[1,0,5,-1,0,1]})"}, // 5 is kept in the file
        {R"({"data":[1,1]})", {0, 0, 0, 0, 0, 0}, R"({"data":[0,0,0,0,0,0]})"},            // wrong length
        {R"({"other":[1,1,1,1,1,1]})", {0, 0, 0, 0, 0, 0}, R"({"data":[0,0,0,0,0,0]})"},
        {"not json", {0, 0, 0, 0, 0, 0}, R"({"data":[0,0,0,0,0,0]})"},
    };
    for (const Case& c : cases) {
        WorldFog* fog = Fog(3, 2);
        fs::create_directories(FogFile("p1", 9).parent_path());
        // LoadJson writes this same file, so the case without a file must not find one left by
        // another round.
        fs::remove(FogFile("p1", 9));
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadJson reads it.
        if (c.file) std::ofstream(FogFile("p1", 9)) << c.file;
        // A node holds the cell index in x, its state in y and the map id in z.
        auto nodes = fog->LoadJson("p1", 9);
        ASSERT_EQ(nodes.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(nodes[i].x, i);
            EXPECT_EQ(nodes[i].y, c.states[i]) << (c.file ? c.file : "none") << " cell " << i;
            EXPECT_EQ(nodes[i].z, 9);
        }
        EXPECT_EQ(fog->path(), FogFile("p1", 9).string());
        // Loading also writes: a missing or rejected file is replaced by a zero grid of the right
        // length, while an accepted one keeps its values, even the 5 that the nodes report as 1.
        EXPECT_EQ(Read(FogFile("p1", 9)), c.saved);
    }
}

TEST_F(EffectsTest, FogTextureFollowsCellOrderFromTheBottomRow) {
    WorldFog* fog = Fog(3, 2);
    fs::create_directories(FogFile("p", 1).parent_path());
    std::ofstream(FogFile("p", 1)) << R"({"data":[1,0,0,0,-1,2]})";
    fog->LoadJson("p", 1);
    ASSERT_EQ(fog->texture()->width(), 3);
    EXPECT_EQ(fog->texture()->filterMode(), FilterMode::Point);
    // After a load the old and new states are equal, so a cell at 1 shows blue with alpha, one at
    // 0 red with green, and one at -1 nothing.
    const WorldFog::Pixel expected[] = {{0, 0, 255, 255}, {255, 255, 0, 0}, {255, 255, 0, 0},
                                        {255, 255, 0, 0}, {0, 0, 0, 0},     {0, 0, 255, 255}}; // 2 became 1
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CellPixel(*fog, i, 3), expected[i]) << i;
    EXPECT_EQ(fog->spriteRenderer()->material()->GetTexture("_Texture"), fog->texture());
}

TEST_F(EffectsTest, UnsafePlayerIdKeepsTheFogInMemory) {
    for (const char* id : {"../up", "a/b", "/abs", ""}) {
        WorldFog* fog = Fog(2, 1);
        EXPECT_EQ(fog->LoadJson(id, 1).size(), 2u);
        EXPECT_TRUE(fog->path().empty()) << id;
    }
    // From the OpenWorldPath folder, "../up" would resolve to this place, so its absence shows
    // that the id was refused before a folder was made.
    EXPECT_FALSE(fs::exists(fs::path(halvor::AppConst::DataPath()) / "up"));
    EXPECT_EQ(errors.size(), 4u);
}

TEST_F(EffectsTest, UpdateFadesOnTheFixedStepAndSettles) {
    WorldFog* fog = Fog(2, 2);
    fog->LoadJson("p", 2);
    Time::SetFixedDeltaTime(0.02f);
    // An entry is cell, new state, map. Cell 1 still enters the changing list, with 0 as its last
    // value, while 9 lies outside the four cells, is dropped and logs the one error.
    fog->UpdateNodes({{0, 1, 2}, {1, 0, 2}, {9, 1, 2}}); // cell 1 keeps its state; 9 is no cell
    EXPECT_EQ(CellPixel(*fog, 0, 2), (WorldFog::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(CellPixel(*fog, 1, 2), (WorldFog::Pixel{255, 255, 0, 0}));
    ASSERT_EQ(fog->changingList().size(), 2u);
    EXPECT_EQ(fog->changingList()[1].lastValue, 0);
    EXPECT_EQ(errors.size(), 1u);
    // The new states are saved at the update itself, before a frame of the fade has run.
    EXPECT_EQ(Read(FogFile("p", 2)), R"({"data":[1,0,0,0]})");
    auto& material = *fog->spriteRenderer()->material();
    // Speed 1, delay 0.5: no progress for the first half unit, then 0.02 per frame, whatever the frame time.
    struct Step {
        int frames;
        float progress;
        bool fading;
    } steps[] = {{10, 0, true},
                 {15, 0, true},
                 {5, 0.1f, true},
                 {44, 0.98f, true},
                 {2, 1, false}}; // float sums reach 1 a frame late
    // The frame counts add up: after 25 frames 25 x 0.02 = 0.5 has just used up the delay, after
    // 30 the progress is 5 x 0.02 = 0.1, and after 74 it is 49 x 0.02 = 0.98.
    for (const Step& s : steps) {
        player.StepFrames(s.frames, 0.1);
        EXPECT_NEAR(material.GetFloat("_Alpha"), s.progress, 1e-4);
        EXPECT_EQ(fog->fading(), s.fading);
    }
    // Once settled the old state takes the new value, so the pixel changes from the 0 to 1
    // encoding to the 1 to 1 encoding.
    EXPECT_EQ(CellPixel(*fog, 0, 2), (WorldFog::Pixel{0, 0, 255, 255}));
    EXPECT_TRUE(fog->changingList().empty());
}

TEST_F(EffectsTest, ANewUpdateFinishesTheRunningFade) {
    WorldFog* fog = Fog(2, 1);
    fog->LoadJson("p", 3);
    fog->UpdateNodes({{0, 1, 3}});
    player.StepFrames(3);
    // Cell 0 is still encoded as 0 to 1 here. It has to settle before progress returns to 0, or it
    // would fade in a second time along with cell 1.
    fog->UpdateNodes({{1, 1, 3}});
    EXPECT_EQ(CellPixel(*fog, 0, 2), (WorldFog::Pixel{0, 0, 255, 255})); // settled
    EXPECT_EQ(CellPixel(*fog, 1, 2), (WorldFog::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(fog->alpha(), 0);
}

TEST_F(EffectsTest, CaptureRegionFromTheReferenceResolution) {
    struct Case {
        int W, H;
        float w, h;
        Rect expected;
    } cases[] = {
        {720, 1600, 1080, 1080, {0, 440, 720, 720}},   // narrow screen: by width
        {1080, 1920, 1200, 600, {60, 660, 1200, 600}}, // |(1080 - 1200) / 2| = 60
        {1080, 1920, 540, 960, {270, 480, 540, 960}},
        {2160, 1920, 1080, 1920, {540, 0, 1080, 1920}}, // wide screen: by height
    };
    // The reference is 1080 x 1920. For 720 x 1600 the scale is 720 / 1080, so 1080 becomes 720
    // and y is (1600 - 720) / 2 = 440.
    for (const Case& c : cases)
        EXPECT_EQ(CameraUtil::CenteredRegion(c.W, c.H, c.w, c.h), c.expected) << c.W << "x" << c.H;
}

TEST_F(EffectsTest, SavePicToDiskNamesAndLogs) {
    const std::string folder = root.string();
    std::vector<std::string> infos;
    int t = Log::AddListener([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Info) infos.emplace_back(text);
    });
    CameraUtil::SavePicToDisk(std::vector<std::uint8_t>{1, 2}, "a", folder + "/");
    // Folder and name are joined as they stand, so this picture lands beside the root directory,
    // with the root's name as its prefix.
    CameraUtil::SavePicToDisk(std::vector<std::uint8_t>{1, 2}, "a", folder); // no separator added
    // A blank name logs an error but still saves, under the fallback name, which is why three
    // infos are expected.
    CameraUtil::SavePicToDisk(std::vector<std::uint8_t>{1, 2}, " ", folder + "/");
    Log::RemoveListener(t);
    EXPECT_TRUE(fs::exists(root / "a.png"));
    EXPECT_TRUE(fs::exists(folder + "a.png"));
    EXPECT_TRUE(fs::exists(root / "Screenshot.png"));
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0], "截屏了一张照片: " + folder + "/a.png");
    EXPECT_EQ(errors, std::vector<std::string>{"将图片保存到磁盘时，图片名为Null"});
    CameraUtil::StopCoroutine(nullptr, RoutineHandle{});
    EXPECT_EQ(errors.back(), "error StopCoroutine mono or coro is null");
}

TEST_F(EffectsTest, CapturesReadTheFrameAndCameras) {
    Screen::SetResolution(40, 20);
    renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
    SceneObject* eye = SceneObject::Create("Camera");
    objects.push_back(eye);
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->backgroundColor = {0, 1, 0, 1};
    ASSERT_TRUE(renderer->Render());
    auto bytes = CameraUtil::CaptureScreenToByte();
    auto decoded = Texture::DecodePng("shot", bytes);
    ASSERT_TRUE(decoded);
    // Byte 25 of a PNG is the colour type: 8 signature bytes, 8 of chunk length and type, 8 of
    // size and 1 of bit depth come before it.
    EXPECT_EQ(bytes[25], 2); // RGB
    EXPECT_EQ(decoded->GetPixel(5, 5), (Color{0, 1, 0, 1}));
    // The region spans x 30 to 50 on a screen 40 wide, so picture column 15 would be screen column
    // 45 and stays transparent.
    auto picture = CameraUtil::CaptureScreenshot({30, 0, 20, 20}); // half past the edge
    EXPECT_EQ(picture->format(), TextureFormat::ARGB32);
    EXPECT_EQ(picture->GetPixel(15, 5), (Color{0, 0, 0, 0}));
    // No Render follows this change, so the red pixel below proves that CaptureFullCamera draws
    // the camera itself.
    camera->backgroundColor = {1, 0, 0, 1};
    auto seen = CameraUtil::CaptureFullCamera(camera);
    ASSERT_EQ(seen->width(), 40);
    EXPECT_EQ(seen->GetPixel(20, 10), (Color{1, 0, 0, 1}));
    EXPECT_EQ(camera->targetTexture, nullptr);
    const fs::path before = fs::current_path();
    // CaptureScreen writes to the working directory, so that is moved to the root for the call and
    // put back before the next check.
    fs::current_path(root);
    CameraUtil::CaptureScreen("", 2);
    fs::current_path(before);
    const std::string file = Read(root / "Screenshot.png");
    auto big = Texture::DecodePng("big", std::vector<std::uint8_t>(file.begin(), file.end()));
    ASSERT_TRUE(big);
    // The second argument multiplies the size: 40 x 2 = 80.
    EXPECT_EQ(big->width(), 80);
    EXPECT_EQ(errors.back(), "截屏将图片保存到磁盘时，图片名为Null");
}

} // namespace
