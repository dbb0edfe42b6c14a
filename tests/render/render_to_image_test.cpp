// A camera's view shown in a raw UI image through a temporary target, drawn headless.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/renderer/ScreenRenderer.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/RectTransform.h"
#include "render/RenderToImage.h"

namespace {

using namespace engine;
using engine::ui::RawImage;
using engine::ui::RectTransform;

class RenderToImageTest : public ::testing::Test {
protected:
    // Builds the scene from back to front: a blue image over the whole canvas, then the raw image
    // in the middle. Wherever the camera's picture is transparent, the blue must show through.
    void SetUp() override {
        Screen::SetResolution(400, 400);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        auto* back = RectTransform::Of(SceneObject::Create("Back", canvas->transform()));
        back->SetAnchorMin({0, 0});
        back->SetAnchorMax({1, 1});
        back->SetSizeDelta({0, 0});
        back->sceneObject()->AddComponent<ui::Image>()->SetColor({0, 0, 1, 1});
        auto* view = RectTransform::Of(SceneObject::Create("View", canvas->transform()));
        view->SetSizeDelta({200, 360}); // centred: x 100..300, y 20..380
        image = view->sceneObject()->AddComponent<RawImage>();
        // A grey tint on purpose, so the first case of the size test can see that the component
        // changes it to white.
        image->SetColor({0.5f, 0.5f, 0.5f, 1});
        eye = SceneObject::Create("Eye");
        eye->transform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->isMain = false;
        // A red half-unit square over the upper half of the camera's one-unit-high view.
        square = SceneObject::Create("Square");
        // Centred at y 0.25 and half a unit high, it spans y 0 to 0.5, which is the top half of a
        // view reaching from -0.5 to 0.5.
        square->transform()->SetPosition({0, 0.25f, 0});
        square->transform()->SetLocalScale({0.5f, 0.5f, 1});
        square->AddComponent<SpriteRenderer>()->color = {1, 0, 0, 1};
    }
    // The pointers are checked because a SetUp that ended early leaves the later ones null. The
    // objects go before the renderer.
    void TearDown() override {
        for (SceneObject* o : {square, eye, canvas})
            if (o) SceneObject::DestroyImmediate(o);
        renderer.reset();
    }
    static Color Pixel(const std::shared_ptr<Texture>& shot, int x, int yFromBottom) {
        return shot->GetPixel(x, shot->height() - 1 - yFromBottom);
    }

    Player player;
    std::unique_ptr<render::ScreenRenderer> renderer;
    SceneObject *canvas = nullptr, *eye = nullptr, *square = nullptr;
    RawImage* image = nullptr;
    Camera* camera = nullptr;
};

// A size of zero asks for a computed value, 0.5 for this image; any other size given here, such as
// 3, is used unchanged.
TEST_F(RenderToImageTest, SizeZeroTakesTheOrthographicSizeFromTheImageHeight) {
    struct Case {
        float size, expected;
    } cases[] = {{0, 0.5f}, {3, 3}};
    // Both cases share one image and one camera, so the second also shows that they can be taken
    // over again after the first host is gone.
    for (const Case& c : cases) {
        auto* host = SceneObject::Create("Host");
        auto* r = host->AddComponent<halvor::RenderToImage>();
        r->renderImage = image;
        r->renderCamera = camera;
        r->size = c.size;
        // The fields are filled in after AddComponent, so the component can only pick them up
        // during this step.
        player.Step();
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected) << c.size;
        ASSERT_TRUE(r->renderTexture);
        // The target has the size of the image's rectangle, not of the 400 by 400 screen.
        EXPECT_EQ(r->renderTexture->width(), 200);
        EXPECT_EQ(r->renderTexture->height(), 360);
        EXPECT_EQ(r->renderTexture->depth(), 16);
        EXPECT_EQ(camera->targetTexture, r->renderTexture);
        EXPECT_EQ(image->color(), (Color{1, 1, 1, 1}));
        EXPECT_EQ(camera->backgroundColor, (Color{0, 0, 0, 0}));
        // The pool is shared by the whole process, so only the difference made by this host is
        // compared.
        const int pooled = RenderTexture::pooledCount();
        SceneObject::DestroyImmediate(host); // the target goes back to the pool
        EXPECT_EQ(RenderTexture::pooledCount(), pooled + 1);
        // The camera must let go as well, or it would keep drawing into a target that the pool may
        // hand to someone else.
        EXPECT_EQ(camera->targetTexture, nullptr);
    }
}

TEST_F(RenderToImageTest, ImageShowsTheCameraViewUprightOverWhatIsBehind) {
    auto* host = SceneObject::Create("Host");
    auto* r = host->AddComponent<halvor::RenderToImage>();
    r->renderImage = image;
    r->renderCamera = camera;
    // The size is left at its default here, and the samples below expect the view to be one unit
    // high.
    player.Step();
    ASSERT_TRUE(renderer->Render());
    auto shot = renderer->Screenshot();
    // The image is 360 pixels high for one unit, so the half-unit square is 180 pixels wide and
    // high: x 110..290 and y 200..380 from the bottom. Thus x 120 is red, x 105 is inside the
    // image but beside the square, and x 50 is outside the image.
    struct Case {
        int x, y;
        Color expected;
    } cases[] = {
        {200, 300, {1, 0, 0, 1}},                           // the square, in the upper half of the image
        {120, 300, {1, 0, 0, 1}}, {200, 100, {0, 0, 1, 1}}, // the clear background is transparent
        {105, 300, {0, 0, 1, 1}},                           // beside the square
        {50, 300, {0, 0, 1, 1}},                            // beside the image
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(shot, c.x, c.y), c.expected) << c.x << "," << c.y;
    SceneObject::DestroyImmediate(host);
}

// Neither reference is set, so the step and the destruction must both cope with null. No renderer
// is created, since nothing is drawn.
TEST(RenderToImageAlone, WithoutImageOrCameraNothingIsTaken) {
    Player player;
    auto* host = SceneObject::Create("Host");
    auto* r = host->AddComponent<halvor::RenderToImage>();
    player.Step();
    EXPECT_EQ(r->renderTexture, nullptr);
    SceneObject::DestroyImmediate(host);
}

} // namespace
