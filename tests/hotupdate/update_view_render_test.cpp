// The start screen drawn headless: the bar's fill at 40 %, the background picture, a dialog's button,
// and the Chinese status line covering the pixels where its generator put it.
#include <cstdlib>

#include "engine/renderer/ScreenRenderer.h"
#include "engine/uikit/Text.h"
#include "update_view_fixture.h"

namespace {

using halvor::Events;

class UpdateViewRenderTest : public UpdateViewTest {
protected:
    void SetUp() override {
        UpdateViewTest::SetUp();
        renderer_ = std::make_unique<engine::render::ScreenRenderer>(engine::render::GlContext::CreateHeadless());
    }
    void TearDown() override {
        renderer_.reset();
        UpdateViewTest::TearDown();
    }
    // The pixel at a point of the screen (from the bottom-left).
    engine::Color At(const std::shared_ptr<engine::Texture>& shot, float x, float y) {
        return shot->GetPixel(static_cast<int>(x), shot->height() - 1 - static_cast<int>(y));
    }
    std::array<engine::Vector3, 4> Corners(const std::string& path) {
        return engine::ui::RectTransform::Of(Node(path))->GetWorldCorners();
    }
    // The frame past the fade-in; kept as name.png in $HALVOR_SCREENSHOT_DIR when that is set.
    std::shared_ptr<engine::Texture> Frame(const std::string& name) {
        player_->StepFrames(40);
        renderer_->Render();
        if (const char* dir = std::getenv("HALVOR_SCREENSHOT_DIR"))
            renderer_->SaveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
        return renderer_->Screenshot();
    }
    std::unique_ptr<engine::render::ScreenRenderer> renderer_;
};

bool Near(engine::Color c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.06f && std::abs(c.g - g) < 0.06f && std::abs(c.b - b) < 0.06f;
}

TEST_F(UpdateViewRenderTest, BarFillAndStatusLine) {
    View();
    RaiseMsg(Events::ShowUpdateText, "正在下载更新文件");
    RaiseProgress(Events::ShowDownloadProgress, 2, 5);
    auto shot = Frame("update_40");
    auto bar = Corners("ExtractProgress");
    const float y = (bar[0].y + bar[1].y) / 2, w = bar[2].x - bar[0].x;
    EXPECT_TRUE(Near(At(shot, bar[0].x + w * 0.2f, y), 0.96f, 0.74f, 0.28f)) << "filled";
    EXPECT_TRUE(Near(At(shot, bar[0].x + w * 0.38f, y), 0.96f, 0.74f, 0.28f)) << "still filled";
    EXPECT_FALSE(Near(At(shot, bar[0].x + w * 0.42f, y), 0.96f, 0.74f, 0.28f)) << "past 40 %";
    EXPECT_FALSE(Near(At(shot, bar[0].x + w * 0.8f, y), 0.96f, 0.74f, 0.28f));
    // The background: the sky at the top differs from the ridge at the bottom, neither is black.
    engine::Color sky = At(shot, 540, 1900), ridge = At(shot, 540, 100);
    EXPECT_GT(sky.b, 0.3f);
    EXPECT_LT(ridge.r + ridge.g + ridge.b, sky.r + sky.g + sky.b);

    // Every glyph of the status line inks pixels inside its quad.
    auto* status = Node("Text")->GetComponent<engine::ui::Text>();
    ASSERT_TRUE(status);
    const auto& verts = status->cachedTextGenerator().verts();
    ASSERT_EQ(verts.size(), 8u * 4);
    engine::Transform* t = Node("Text")->transform();
    for (std::size_t g = 0; g < verts.size(); g += 4) {
        engine::Vector3 topLeft = t->TransformPoint(verts[g].position),
                        bottomRight = t->TransformPoint(verts[g + 2].position);
        int inked = 0;
        for (float py = bottomRight.y + 1; py < topLeft.y - 1; py += 1)
            for (float px = topLeft.x + 1; px < bottomRight.x - 1; px += 1) inked += At(shot, px, py).r > 0.8f;
        EXPECT_GT(inked, 15) << "glyph " << g / 4;
    }
}

TEST_F(UpdateViewRenderTest, FailureDialogAndItsButtons) {
    View();
    Raise(Events::NetNotConnect);
    auto shot = Frame("update_failure");
    auto confirm = Corners("TipView/Dialog/Confirm"), cancel = Corners("TipView/Dialog/Cancel");
    // Sample beside the label, inside the button's body.
    engine::Color c = At(shot, confirm[0].x + 20, (confirm[0].y + confirm[1].y) / 2);
    EXPECT_TRUE(Near(c, 0.85f, 0.55f, 0.2f)) << c.r << " " << c.g << " " << c.b;
    engine::Color k = At(shot, cancel[0].x + 20, (cancel[0].y + cancel[1].y) / 2);
    EXPECT_TRUE(Near(k, 0.45f, 0.47f, 0.52f)) << k.r << " " << k.g << " " << k.b;
    engine::Color panel = At(shot, 540, (confirm[1].y + Corners("TipView/Dialog")[1].y) / 2 + 150);
    EXPECT_GT(panel.r, 0.9f) << "the dialog's face";
    engine::Color dimmed = At(shot, 540, 1900);
    EXPECT_LT(dimmed.b, 0.4f) << "the screen behind is dimmed";
}

} // namespace
