// Engine UI pieces: rectangle layout, text layout, generated meshes, mesh effects, ray-cast filters,
// buttons, sliders, tweens and UI components standing in templates.
#include <nlohmann/json.hpp>

#include "engine/scene/Prefab.h"
#include "engine/uikit/Button.h"
#include "engine/uikit/CanvasRenderer.h"
#include "engine/uikit/RectTransformUtility.h"
#include "engine/uikit/Text.h"
#include "engine/uikit/Tween.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Adds nothing to UiTest. The tests take canvas, events, player, Box and Click from there, and
// their expected numbers rest on the 1080 by 1920 canvas that the template test below measures.
class WidgetTest : public UiTest {};

TEST_F(WidgetTest, ChildRectanglesFollowTheirParentAndKeepAnchoredPositions) {
    auto* panel = SceneObject::Create("Panel", canvas->transform());
    auto* p = RectTransform::Of(panel);
    p->SetSizeDelta({400, 200});
    auto* bar = RectTransform::Of(SceneObject::Create("Bar", panel->transform()));
    // The anchors span the panel's full width along its bottom edge, so the width is the panel's
    // plus sizeDelta.x: 400 - 20 = 380. The height has no stretch and is simply 30.
    bar->SetAnchorMin({0, 0});
    bar->SetAnchorMax({1, 0});
    bar->SetPivot({0, 0});
    bar->SetSizeDelta({-20, 30});
    bar->SetAnchoredPosition({10, 5});
    EXPECT_EQ(bar->rect().width, 380);
    auto corners = bar->GetWorldCorners(); // panel centred on the screen: 340..740 by 860..1060
    // The zero pivot makes the anchored position the offset of the lower left corner: 340 + 10 =
    // 350 and 860 + 5 = 865.
    EXPECT_EQ(corners[0].x, 350);
    EXPECT_EQ(corners[0].y, 865);
    // Only the parent changes here. The panel now spans 240..840, so the bar must start at 240 +
    // 10 = 250 and end 580 further on, at 830, while its own anchored position stays as set.
    p->SetSizeDelta({600, 200});
    EXPECT_EQ(bar->anchoredPosition(), (Vector2{10, 5}));
    EXPECT_EQ(bar->GetWorldCorners()[0].x, 250);
    EXPECT_EQ(bar->GetWorldCorners()[2].x, 830);
    // Local coordinates count from the pivot, here the lower left corner at (250, 865), so the
    // screen point (260, 870) becomes (10, 5).
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, {260, 870}, nullptr);
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, (Vector2{10, 5}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*bar, {260, 870}, nullptr));
    // The bar is 30 high and ends at y 895, so 900 lies just above it, though still inside the
    // panel.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bar, {260, 900}, nullptr));
}

TEST_F(WidgetTest, TextTagsLinesAndTruncation) {
    // The default font is needed for all the measurements below, so its absence ends the test
    // here.
    ASSERT_TRUE(Font::Default());
    TextGenerator gen;
    TextGenerationSettings s;
    s.font = Font::Default();
    s.fontSize = 20;
    s.generationExtents = {1000, 1000};
    gen.Populate("x<color=#ff0000>x</color><size=40>x</size><b>x</b><i>x</i>", s);
    // Five glyphs with four vertices each; the tags themselves must yield none. Glyph n starts at
    // vertex 4n, and its corners run top left, top right, bottom right, bottom left.
    ASSERT_EQ(gen.verts().size(), 20u);
    EXPECT_EQ(gen.verts()[0].color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(gen.verts()[4].color, (Color32{255, 0, 0, 255}));
    // Top left minus bottom left is the glyph's height. The same letter is measured at both sizes,
    // and the tolerance of 2 leaves room for rounding to whole pixels.
    float height20 = gen.verts()[4].position.y - gen.verts()[7].position.y;
    float height40 = gen.verts()[8].position.y - gen.verts()[11].position.y;
    EXPECT_NEAR(height40, height20 * 2, 2);
    // Top right minus top left is the width, so the bold x of glyph 3 must come out wider than the
    // plain x of glyph 0.
    EXPECT_GT(gen.verts()[13].position.x - gen.verts()[12].position.x,
              gen.verts()[1].position.x - gen.verts()[0].position.x);
    EXPECT_GT(gen.verts()[16].position.x - gen.verts()[19].position.x, 1.0f) << "italic tops lean right";
    EXPECT_EQ(gen.characterCountVisible(), 5);

    gen.Populate("<color=nope>x</colour>", s); // unknown tags stay text
    // Every character counts as text: 12 for the opening tag, 1 for the x and 9 for the misspelt
    // closing tag.
    EXPECT_EQ(gen.characterCountVisible(), 22);

    // Wrapping: between CJK characters anywhere, Latin at spaces; lines know their first character.
    s.generationExtents = {3 * 20 + 5, 1000};
    gen.Populate("正在更新文件", s);
    // The width of 65 holds three characters of 20 but not a fourth, so six characters make two
    // lines and the second starts at index 3.
    ASSERT_EQ(gen.lineCount(), 2);
    EXPECT_EQ(gen.lines()[1].startCharIdx, 3);
    s.generationExtents = {100, 1000};
    gen.Populate("hello world\nok", s);
    // The first break comes from wrapping at the space, the second from the newline. Indices count
    // the source string, so "world" starts at 6 and, with the newline at 11, "ok" starts at 12.
    ASSERT_EQ(gen.lineCount(), 3);
    EXPECT_EQ(gen.lines()[1].startCharIdx, 6);
    EXPECT_EQ(gen.lines()[2].startCharIdx, 12);
    // The y axis points up, so later lines have smaller tops.
    EXPECT_LT(gen.lines()[1].topY, gen.lines()[0].topY);

    // Truncation keeps only the lines that fit; overflow keeps them all.
    s.generationExtents = {100, gen.lines()[0].height * 1.5f};
    gen.Populate("hello world\nok", s);
    EXPECT_EQ(gen.lineCount(), 1);
    EXPECT_EQ(gen.characterCountVisible(), 6); // "hello " of the first line
    // Only the overflow mode changes; the extents still have room for one and a half lines, so all
    // three lines can come only from the mode.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    gen.Populate("hello world\nok", s);
    EXPECT_EQ(gen.lineCount(), 3);

    // Preferred sizes come from the text and the settings rather than from the last Populate call,
    // so doubling the letters doubles the width, and a newline gives two line heights.
    float one = gen.GetPreferredWidth("ab", s), two = gen.GetPreferredWidth("abab", s);
    EXPECT_NEAR(two, one * 2, 0.01);
    EXPECT_NEAR(gen.GetPreferredHeight("a\nb", s), gen.lines()[0].height * 2, 0.01);
}

TEST_F(WidgetTest, TextAlignmentPlacesLinesInTheRectangle) {
    TextGenerationSettings s;
    s.font = Font::Default();
    s.fontSize = 20;
    s.generationExtents = {400, 200};
    // With the pivot at the lower left corner, vertex x runs from 0 at the left edge to 400 at the
    // right, which lets the cases give plain distances from the left.
    s.pivot = {0, 0};
    TextGenerator gen;
    // Left and right bound the whole word horizontally. Centred text, for example, must lie within
    // 50 of the middle at 200. The vertical half of the anchor is not checked.
    struct Case {
        TextAnchor anchor;
        float left, right;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 50}, {TextAnchor::MiddleCenter, 150, 250}, {TextAnchor::LowerRight, 350, 400}};
    for (auto c : cases) {
        s.textAnchor = c.anchor;
        gen.Populate("HI", s);
        ASSERT_EQ(gen.verts().size(), 8u);
        // Vertex 0 is the left edge of the H and vertex 5 the top right corner of the I, so
        // together they bracket the word. The slack of 2 allows for glyph bearings.
        EXPECT_GE(gen.verts()[0].position.x, c.left - 2) << static_cast<int>(c.anchor);
        EXPECT_LE(gen.verts()[5].position.x, c.right + 2) << static_cast<int>(c.anchor);
    }
}

TEST_F(WidgetTest, SlicedImageKeepsItsBorders) {
    auto texture = std::make_shared<Texture>("t", 30, 30);
    auto sprite = std::make_shared<Sprite>("s", texture, Rect{0, 0, 30, 30}, Vector2{0.5f, 0.5f});
    sprite->SetBorder({10, 10, 10, 10});
    auto* image = Box("Dialog", {500, 500}, {300, 100})->GetComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    image->UpdateGeometry();
    const auto& v = image->canvasRenderer()->vertices();
    // Nine patches of four vertices each, which are not shared between neighbouring patches.
    ASSERT_EQ(v.size(), 36u);
    // Vertices are relative to the centred pivot, so the left edge of the 300 wide box is at -150.
    EXPECT_EQ(v[0].position.x, -150);
    EXPECT_EQ(v[3].position.x, -140); // the left column is 10 wide whatever the width
    // The border ends at 10 of the texture's 30 pixels, a third of the way across.
    EXPECT_FLOAT_EQ(v[3].uv0.x, 1.0f / 3);
    image->fillCenter = false;
    // The field is written directly, so the geometry has to be marked dirty by hand before it is
    // rebuilt. Without the centre patch, eight patches of four vertices remain.
    image->SetVerticesDirty();
    image->UpdateGeometry();
    EXPECT_EQ(image->canvasRenderer()->vertices().size(), 32u);
}

TEST_F(WidgetTest, ShadowAndOutlineDrawCopiesBehind) {
    auto* object = Box("Label", {500, 500}, {100, 100});
    auto* image = object->GetComponent<Image>();
    auto* shadow = object->AddComponent<Shadow>();
    image->UpdateGeometry();
    const auto& v = image->canvasRenderer()->vertices();
    ASSERT_EQ(v.size(), 12u); // a triangle stream: two copies of two triangles
    // The shadow copy comes first, so it is drawn behind. It is shifted by 1 to the right and is
    // black, while the original follows from vertex 6 at its own left edge of -50.
    EXPECT_EQ(v[0].position.x, -50 + 1);
    EXPECT_EQ(v[0].color.r, 0);
    EXPECT_EQ(v[6].position.x, -50);
    // The shadow is switched off so that the count shows the outline alone: four shifted copies
    // and the original, five times six vertices.
    shadow->SetEnabled(false);
    object->AddComponent<Outline>();
    image->UpdateGeometry();
    EXPECT_EQ(image->canvasRenderer()->vertices().size(), 30u);
}

// Accepts only points right of x = 500, which is the right half of the Front box in the next test.
// The point is compared in screen coordinates, and the camera is ignored.
struct RoundHole : Behaviour, ICanvasRaycastFilter {
    bool IsRaycastLocationValid(Vector2 p, const Camera*) const override { return p.x > 500; }
};

TEST_F(WidgetTest, RaycastTakesTheTopmostValidGraphic) {
    auto* back = Box("Back", {500, 500}, {400, 400});
    auto* front = Box("Front", {500, 500}, {100, 100});
    EXPECT_EQ(events->RaycastAll({500, 500}).gameObject, front);
    front->AddComponent<RoundHole>();
    // Both points lie inside Front, but at 480 its filter refuses, and the ray must go on to Back
    // instead of ending in a miss.
    EXPECT_EQ(events->RaycastAll({480, 500}).gameObject, back);
    EXPECT_EQ(events->RaycastAll({520, 500}).gameObject, front);
    auto* frontImage = front->GetComponent<Image>();
    ASSERT_TRUE(frontImage);
    // From here Front is out of the search even where its filter accepts. Once the group on Back
    // stops blocking too, nothing is left to hit.
    frontImage->raycastTarget = false;
    EXPECT_EQ(events->RaycastAll({520, 500}).gameObject, back);
    back->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(events->RaycastAll({520, 500}).gameObject, nullptr);
}

TEST_F(WidgetTest, ButtonClicksAndSliderFollowsThePointer) {
    auto* buttonObject = Box("Button", {200, 200}, {100, 50});
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add(Delegate<void()>([&] { ++clicks; }));
    Click({200, 200});
    button->SetInteractable(false);
    // The second click lands on the same spot after the button was made non-interactable, so the
    // count must stay at one.
    Click({200, 200});
    EXPECT_EQ(clicks, 1);

    auto* sliderObject = Box("Slider", {500, 1000}, {400, 40});
    auto* fill = RectTransform::Of(SceneObject::Create("Fill", sliderObject->transform()));
    auto* slider = sliderObject->AddComponent<Slider>();
    // The slider shows its value by moving this rectangle's right anchor, so a value of 0.4
    // appears as an anchorMax.x of 0.4.
    slider->fillRect = fill;
    float seen = -1;
    slider->onValueChanged.Add(Delegate<void(float)>([&](float v) { seen = v; }));
    slider->SetValue(0.4f);
    EXPECT_EQ(fill->anchorMax().x, 0.4f);
    EXPECT_EQ(seen, 0.4f);
    // The slider is 400 wide around x = 500 and so covers 300..700; a press at 400 is 100 / 400 =
    // 0.25 of the way.
    events->PointerDown({400, 1000}); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The drag goes on well past the right end at 700, and the value stops at 1.
    events->PointerMove({1000, 1000});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    events->PointerUp({1000, 1000});
    // The silent setter clamps like the others, so 5 is stored as 1, and the listener's last value
    // is still the one from the drag.
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(seen, 1.0f);
}

TEST_F(WidgetTest, AlphaTweenFadesAGroupAfterItsDelay) {
    auto* root = SceneObject::Create("Root", canvas->transform());
    auto* tween = root->AddComponent<TweenAlpha>();
    tween->from = 0;
    tween->to = 1;
    tween->delay = 0.1f;
    tween->duration = 0.5f;
    tween->ResetToBeginning();
    tween->PlayForward();
    player.StepFrames(6, 0.05);
    // No CanvasGroup was added by the test; the tween has to supply the one it fades.
    auto* group = root->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    // Six frames of 0.05 s make 0.3 s. Less the delay of 0.1 s, that leaves 0.2 of the 0.5 s, a
    // factor of 0.4.
    EXPECT_NEAR(group->alpha(), 0.4f, 1e-4); // 0.2 s of fade after the delay
    tween->method = UITweener::Method::EaseIn;
    // Sampling by hand shows the easing without waiting for frames: halfway through, EaseIn gives
    // 0.5 squared, 0.25.
    tween->Sample(0.5f, false);
    EXPECT_NEAR(tween->value(), 0.25f, 1e-4);
    // A full second is more than the rest of the fade needs. The tween must land exactly on its
    // end value and switch itself off.
    player.StepFrames(20, 0.05);
    EXPECT_EQ(tween->value(), 1.0f);
    EXPECT_FALSE(tween->enabled());
}

// The end is raised once per play, after the tween has stopped, so a handler may play it back at once.
TEST_F(WidgetTest, AlphaTweenRaisesItsEndOncePerPlay) {
    auto* root = SceneObject::Create("Root", canvas->transform());
    auto* tween = root->AddComponent<TweenAlpha>();
    tween->from = 0;
    tween->to = 1;
    tween->duration = 0.2f;
    int ends = 0;
    tween->onFinished.Add(Delegate<void()>([&] {
        // Only the first end plays the tween back, so the second one leaves it stopped.
        if (++ends == 1) tween->PlayReverse();
    }));
    tween->PlayForward();
    player.StepFrames(4, 0.1); // the start, two steps to the end, and one frame of the way back
    EXPECT_EQ(ends, 1);
    // Still enabled because the handler restarted it. Were the tween switched off after raising
    // the event, the restart would be lost.
    EXPECT_TRUE(tween->enabled());
    EXPECT_NEAR(tween->value(), 1.0f, 1e-4); // the way back shows its start first
    // Ten frames are far more than the way back takes, so this also shows that a stopped tween
    // does not raise its end again.
    player.StepFrames(10, 0.1);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(tween->value(), 0.0f);
    EXPECT_EQ(tween->tweenFactor(), 0.0f);
}

TEST_F(WidgetTest, UiComponentsStandInTemplates) {
    // The slider names its fill "Fill", an object declared further down as its own child, so the
    // reference can be bound only after the children exist.
    auto prefab = Prefab::Parse("View", R"({ "name": "View", "components": [ { "type": "RectTransform",
        "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ],
      "children": [
        { "name": "Text", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [300, 40] } },
            { "type": "Text", "fields": { "text": "开始检测更新", "fontSize": 28, "alignment": 4, "color": [1, 0, 0] } } ] },
        { "name": "Bar", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [300, 20] } },
            { "type": "Slider", "fields": { "fillRect": "Fill", "value": 0.5 } } ],
          "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] })");
    ASSERT_TRUE(prefab);
    SceneObject* view = Instantiate(prefab.get(), canvas->transform());
    auto* text = view->transform()->Find("Text")->sceneObject()->GetComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "开始检测更新");
    // The alignment is stored as a number, with 4 standing for MiddleCenter. The colour has three
    // parts, and the alpha left out must become 1.
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(text->color(), (Color{1, 0, 0, 1}));
    // Anchors from corner to corner with no extra size make the view as large as the canvas it is
    // placed under.
    EXPECT_EQ(RectTransform::Of(view)->size(), (Vector2{1080, 1920}));
    auto* slider = view->transform()->Find("Bar")->sceneObject()->GetComponent<Slider>();
    ASSERT_TRUE(slider && slider->fillRect);
    // The value read from the template must reach the fill's anchor without any call to SetValue.
    EXPECT_EQ(slider->fillRect->anchorMax().x, 0.5f);
}

} // namespace

namespace {

TEST_F(WidgetTest, InstantiateCopiesALiveObjectWithOrWithoutItsWorldPlacement) {
    auto* original = Box("Card", {300, 400}, {200, 100});
    original->GetComponent<engine::ui::Image>()->SetColor({0, 1, 0, 1});
    auto* label = engine::SceneObject::Create("Label", original->transform());
    engine::ui::RectTransform::Of(label)->SetSizeDelta({180, 40});
    label->AddComponent<engine::ui::Text>()->SetText("卡片");
    auto* hidden = engine::SceneObject::Create("Hidden", original->transform());
    // An inactive child has to be copied as well, and must come out still inactive.
    hidden->SetActive(false);
    auto* holder = Box("Holder", {800, 1200}, {400, 400});

    // Passing false keeps the placement relative to the parent: the anchored position is copied
    // unchanged, so under a holder standing elsewhere the copy lands elsewhere on the screen.
    engine::SceneObject* local = engine::Instantiate(original, holder->transform(), false);
    ASSERT_NE(local, original);
    EXPECT_EQ(local->name(), "Card");
    auto* localImage = local->GetComponent<engine::ui::Image>();
    ASSERT_TRUE(localImage);
    EXPECT_EQ(localImage->color(), (engine::Color{0, 1, 0, 1}));
    // The copy's transform must be a RectTransform again; a plain transform would lose the size
    // and the anchored position.
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(local->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->sizeDelta(), (engine::Vector2{200, 100}));
    EXPECT_EQ(rt->anchoredPosition(), engine::ui::RectTransform::Of(original)->anchoredPosition());
    ASSERT_EQ(local->transform()->childCount(), 2u);
    auto* localLabel = local->transform()->Find("Label")->sceneObject()->GetComponent<engine::ui::Text>();
    ASSERT_TRUE(localLabel);
    EXPECT_EQ(localLabel->text(), "卡片");
    EXPECT_FALSE(local->transform()->Find("Hidden")->sceneObject()->activeSelf());

    // Passing true keeps the world position instead, so this copy lies exactly over the original
    // although its parent differs.
    engine::SceneObject* kept = engine::Instantiate(original, holder->transform(), true);
    EXPECT_EQ(kept->transform()->position(), original->transform()->position());
    EXPECT_NE(local->transform()->position(), original->transform()->position());
}

} // namespace
