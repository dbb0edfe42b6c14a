// The floating HUD texts on the manual clock: defaults, the curves' timings, stacking, merging of
// numbers, recycling and overflow.
#include "engine/uikit/Text.h"
#include "ui/HudViews.h"
#include "ui/UiComponents.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using namespace halvor;

class HudTest : public UiTest {
protected:
    // Makes a new view on each call, so table cases run one after another without sharing entries,
    // recycled objects or the counter.
    WorldPosHud* MakeWorldHud() {
        auto* o = SceneObject::Create("Hud", canvas->transform());
        RectTransform::Of(o);
        return o->AddComponent<WorldPosHud>();
    }
    // Adds a red text 100 units up, under the canvas, and returns whether the view accepted it.
    // The stay is the time in seconds before the alpha and offset curves begin.
    bool AddTo(WorldPosHud* hud, WorldPosHud::Value v, float stay = 0.5f, Vector3 at = {0, 100, 0}) {
        return hud->Add(v, {1, 0, 0, 1}, stay, at, canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f});
    }
    // The labels in the order of the view's list, where the entry that starts moving first comes
    // first. The cast holds because a WorldPosHud's entries are of its own Entry type.
    static std::vector<std::string> Texts(const HudView& hud) {
        std::vector<std::string> out;
        for (auto& e : hud.entries()) out.push_back(static_cast<WorldPosHud::Entry&>(*e).label->text());
        return out;
    }
};

TEST_F(HudTest, Defaults) {
    auto* text = SceneObject::Create("T", canvas->transform())->AddComponent<EffectTextHudView>();
    auto* world = MakeWorldHud();
    EXPECT_EQ(text->fontSize, 20);
    EXPECT_EQ(text->maxTextCount, 5);
    EXPECT_EQ(text->spacing, 0);
    EXPECT_EQ(text->counter, 0);
    EXPECT_TRUE(text->CurveSwitch);
    EXPECT_FALSE(text->applyGradient);
    EXPECT_EQ(text->effect, 0);
    EXPECT_EQ(text->effectColor, (Color{0, 0, 0, 1}));
    EXPECT_EQ(text->gradientTop, (Color{1, 1, 1, 1}));
    EXPECT_EQ(text->gradienBottom, (Color{0.7f, 0.7f, 0.7f, 1}));
    EXPECT_EQ(world->gradienBottom, (Color{0, 0, 0, 0}));
    // First and last key of each default curve: the text is opaque until 1 s and gone at 3 s,
    // rises 40 units over 3 s, and grows to full size within 0.25 s.
    struct Key {
        const AnimationCurve* curve;
        float t0, v0, t1, v1;
    } keys[] = {
        {&text->alphaCurve, 1, 1, 3, 0}, {&text->offsetCurve, 0, 0, 3, 40}, {&text->scaleCurve, 0, 0, 0.25f, 1}};
    for (auto k : keys) {
        ASSERT_EQ(k.curve->length(), 2);
        EXPECT_EQ(k.curve->keys()[0].time, k.t0);
        EXPECT_EQ(k.curve->keys()[0].value, k.v0);
        EXPECT_EQ(k.curve->keys()[1].time, k.t1);
        EXPECT_EQ(k.curve->keys()[1].value, k.v1);
    }
    EXPECT_FALSE(world->isVisible());
    player.StepFrames(1);
    EXPECT_EQ(world->alphas.size(), 2u);
}

TEST_F(HudTest, CurvesOverTimeThenRecycled) {
    auto* hud = MakeWorldHud();
    ASSERT_TRUE(AddTo(hud, -10.0, 0.5f));
    auto& e = static_cast<WorldPosHud::Entry&>(*hud->entries()[0]);
    EXPECT_EQ(e.label->text(), "-10");
    // Before its first frame an entry is transparent and almost zero in size, so it does not flash
    // up at full size. The object is named after the counter, which starts at 0.
    EXPECT_EQ(e.label->color(), (Color{1, 0, 0, 0}));
    EXPECT_EQ(e.trans->localScale().x, 0.001f);
    EXPECT_EQ(e.gameObj->name(), "0");
    // Stay 0.5: alpha and offset over age - 0.5, scale over age.
    struct Sample {
        // Frame length; age is the running sum. At age 2.5 the curves are read at 2.0: alpha is
        // halfway between its keys, and the eased offset at 2/3 of the way is 3 * 4/9 - 2 * 8/27 =
        // 20/27 of 40, about 29.6. At 3.5 the last keys are reached and the entry is still live;
        // it goes on the next frame.
        double step;
        float age, scale, alpha, offset;
        bool live;
    } samples[] = {{0.125, 0.125f, 0.5f, 1, 0, true},
                   {0.125, 0.25f, 1, 1, 0, true},
                   {2.25, 2.5f, 1, 0.5f, 40 * 20.0f / 27, true},
                   {1.0, 3.5f, 1, 0, 40, true},
                   {0.125, 3.625f, 1, 0, 40, false}};
    for (auto s : samples) {
        player.StepFrames(1, s.step);
        EXPECT_EQ(hud->isVisible(), s.live) << s.age;
        if (!s.live) break;
        EXPECT_NEAR(e.trans->localScale().y, s.scale, 1e-3) << s.age;
        EXPECT_NEAR(e.label->color().a, s.alpha, 1e-3) << s.age;
        EXPECT_NEAR(e.offset, s.offset, 1e-2) << s.age;
        EXPECT_NEAR(e.rectTrans->anchoredPosition().y, 100 + s.offset, 1e-2) << s.age;
    }
    // The entry has moved to the unused list with its label disabled, and the reference taken from
    // the live list still points to it.
    EXPECT_FALSE(e.label->enabled());
    EXPECT_EQ(hud->unusedCount(), 1u);
}

// A number joins an earlier one of the same sign if that one is less than a second old. The exact
// sum is kept and rounded only for display, half to even: 2.5 shows "+2", and adding 1 makes 3.5,
// shown as "+4", where summing the rounded values would give 3. Zero adds no entry, and texts are
// not merged.
TEST_F(HudTest, NumbersMergeWithinASecondBySign) {
    struct Add {
        // Seconds that pass before this value is added.
        double wait;
        WorldPosHud::Value value;
    };
    struct Case {
        const char* name;
        std::vector<Add> adds;
        std::vector<std::string> shown;
    } cases[] = {{"two hits", {{0, -10.0}, {0.5, -10.0}}, {"-20"}},
                 {"a second apart", {{0, -10.0}, {1.2, -10.0}}, {"-10", "-10"}},
                 {"signs differ", {{0, -10.0}, {0.1, 10.0}}, {"-10", "+10"}},
                 {"fractions", {{0, 2.5}}, {"+2"}},
                 {"fractions merged", {{0, 2.5}, {0.1, 1.0}}, {"+4"}},
                 {"half to even", {{0, -3.5}}, {"-4"}},
                 {"zero", {{0, 0.0}}, {}},
                 {"text", {{0, std::string("Miss")}, {0.1, -5.0}}, {"Miss", "-5"}},
                 {"latest absorbs", {{0, 5.0}, {0.1, std::string("Crit")}, {0.1, 7.0}}, {"+12", "Crit"}}};
    for (const auto& c : cases) {
        auto* hud = MakeWorldHud();
        for (const auto& a : c.adds) {
            player.StepFrames(1, a.wait);
            // A stay of 5 outlasts the longest wait, so no entry is recycled before the texts are
            // compared.
            AddTo(hud, a.value, 5);
        }
        EXPECT_EQ(Texts(*hud), c.shown) << c.name;
    }
}

// The last entry is lowest and each earlier one stands a font size of 20 above it: 100, 120, 140.
// Spacing adds its value times the entry's index, counted from the top: 140 + 0, 120 + 5 and 100 +
// 10. A larger spacing therefore narrows the gaps, here to 15.
TEST_F(HudTest, EntriesStackByScaledFontSizeAndSpacing) {
    struct Case {
        float spacing;
        std::vector<float> ys;
    } cases[] = {{0, {140, 120, 100}}, {5, {140, 125, 110}}};
    for (const auto& c : cases) {
        auto* hud = MakeWorldHud();
        hud->spacing = c.spacing;
        for (int i = 0; i < 3; ++i) {
            // Rising stays fix the order of the list, and all are long enough to keep the offset
            // curve at 0 during the test.
            AddTo(hud, std::string("hit"), 10 + i);
            player.StepFrames(1, 0.01);
        }
        player.StepFrames(1, 0.5); // full scale, offsets 0
        std::vector<float> ys;
        for (auto& e : hud->entries()) ys.push_back(e->rectTrans->anchoredPosition().y);
        EXPECT_EQ(ys, c.ys) << c.spacing;
    }
}

TEST_F(HudTest, RecyclesAfterWarmUpAndOverflowKeepsTheAddedOne) {
    auto* hud = MakeWorldHud();
    for (int i = 0; i < 3; ++i) AddTo(hud, std::string("a"), 0);
    // With no stay the longest curve ends at 3 s, so one frame of 4 s recycles all three.
    player.StepFrames(1, 4);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(hud->unusedCount(), 3u);
    // Counts the children of both possible parents, so a new object would show up in either place.
    // The second round must reuse the three old ones, with the counter still at 3.
    std::size_t children = hud->transform()->childCount() + canvas->transform()->childCount();
    for (int i = 0; i < 3; ++i) AddTo(hud, std::string("b"), 0);
    EXPECT_EQ(hud->counter, 3);
    EXPECT_EQ(hud->unusedCount(), 0u);
    EXPECT_EQ(hud->transform()->childCount() + canvas->transform()->childCount(), children);
    // Empties the view again, so the limit is tested with nothing live.
    player.StepFrames(1, 4);

    // Over the limit the entry that starts moving last goes, unless it is the one just added.
    hud->maxTextCount = 2;
    AddTo(hud, std::string("first"), 1);
    AddTo(hud, std::string("second"), 2);
    // "third" starts moving last, at 3 s, but has just been added, so "second" at 2 s makes room
    // for it.
    AddTo(hud, std::string("third"), 3);
    EXPECT_EQ(Texts(*hud), (std::vector<std::string>{"first", "third"}));
}

TEST_F(HudTest, OverflowWithUnequalStaysKeepsTheAddedEntry) {
    struct Case {
        std::vector<float> stays; // the last one is added over the limit
        std::vector<std::string> live;
    } cases[] = {
        {{3, 3, 0.5f}, {"2", "0"}}, // shorter stay than the live ones: still shown
        {{0.5f, 3, 2}, {"0", "2"}}, // the live entry that starts moving last goes
        {{1, 2, 3}, {"0", "2"}},    // the added one starts moving last: the one before it goes
    };
    for (const Case& c : cases) {
        auto* hud = MakeWorldHud();
        hud->maxTextCount = 2;
        for (std::size_t i = 0; i < c.stays.size(); ++i) AddTo(hud, std::to_string(i), c.stays[i]);
        EXPECT_EQ(Texts(*hud), c.live);
        // The next frame must keep the same two entries: the limit is not applied again in a way
        // that removes the added one.
        player.StepFrames(1, 0.1f);
        EXPECT_EQ(Texts(*hud), c.live);
    }
}

TEST_F(HudTest, DisabledViewsAddNothingAndHideTheirTexts) {
    auto* hud = MakeWorldHud();
    AddTo(hud, std::string("x"), 5);
    AddTo(hud, std::string("y"), 5);
    // Destroys one entry's object behind the view's back. Disabling must then drop that entry and
    // only hide the label of the other.
    SceneObject::DestroyImmediate(hud->entries()[0]->gameObj);
    hud->SetEnabled(false);
    EXPECT_FALSE(AddTo(hud, -1.0));
    ASSERT_EQ(hud->entries().size(), 1u);
    EXPECT_FALSE(static_cast<WorldPosHud::Entry&>(*hud->entries()[0]).label->enabled());
    hud->SetAmbigiousFont(nullptr);
    EXPECT_EQ(hud->ambigiousFont(), nullptr);
    hud->SetAmbigiousFont(Font::Default());
    EXPECT_EQ(hud->ambigiousFont(), Font::Default());
}

TEST_F(HudTest, EntriesDestroyedWithTheirParentAreDropped) {
    auto* hud = MakeWorldHud();
    auto* panel = SceneObject::Create("Panel", canvas->transform());
    RectTransform::Of(panel);
    for (double v : {-5.0, 7.0}) hud->Add(v, {1, 1, 1, 1}, 0, {}, panel->transform(), {}, {});
    player.StepFrames(1, 4); // both recycled, still under the panel
    // Takes over one of the two recycled entries, so the panel now holds a live and an unused one,
    // and destroying it hits both lists.
    hud->Add(-1.0, {1, 1, 1, 1}, 5, {}, panel->transform(), {}, {});
    SceneObject::DestroyImmediate(panel);
    player.StepFrames(1, 0.1);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_TRUE(AddTo(hud, -3.0));
    EXPECT_EQ(Texts(*hud), (std::vector<std::string>{"-3"}));
    // Two entries from the first round and one new: the "-1" reused an old object, while "-3"
    // found none left and had to create its own.
    EXPECT_EQ(hud->counter, 3);
}

TEST_F(HudTest, TextViewCopiesNamedTemplatesAndImageViewSizesSprites) {
    RegisterUiComponents(); // templates are copied through the type table
    auto* tmpl = SceneObject::Create("Crit", canvas->transform());
    RectTransform::Of(tmpl);
    SceneObject::Create("Label", tmpl->transform())->AddComponent<Text>();
    auto* view = SceneObject::Create("TextHud", canvas->transform())->AddComponent<EffectTextHudView>();
    view->Templates = {tmpl};
    view->effect = 2;
    view->applyGradient = true;
    view->fontSize = 30;
    // An unknown template name adds nothing, yet the call already deactivates the templates so
    // that they do not show on screen.
    EXPECT_FALSE(view->Add("1", "Missing", {1, 1, 1, 1}, 0, {}, canvas->transform(), {}, {}));
    EXPECT_FALSE(tmpl->activeSelf());
    // The default is the only template given, "Crit". Its label sits on a child object, so the
    // view has to search the copy's children for it.
    ASSERT_TRUE(view->AddDefault("-99", {0, 1, 0, 1}, 0, {10, 20, 0}, canvas->transform(), {}, {}));
    auto& e = static_cast<EffectTextHudView::Entry&>(*view->entries()[0]);
    ASSERT_NE(e.label, nullptr);
    EXPECT_EQ(e.TemplateName, "Crit");
    EXPECT_EQ(e.label->text(), "-99");
    EXPECT_EQ(e.label->fontSize(), 30);
    EXPECT_EQ(e.label->color(), (Color{0, 1, 0, 0}));
    // Effect 2 puts an outline on the label's object.
    EXPECT_NE(e.label->sceneObject()->GetComponent<Outline>(), nullptr);
    EXPECT_EQ(e.allGraphic.size(), 1u);
    EXPECT_TRUE(e.gameObj->activeSelf());
    player.StepFrames(1, 4);
    // Unused copies are kept by template name, as a copy of one template cannot stand in for
    // another. The whole object is deactivated here.
    EXPECT_EQ(view->unusedCount("Crit"), 1u);
    EXPECT_FALSE(e.gameObj->activeSelf());
    view->CurveSwitch = false;
    // Takes back the recycled copy, so e describes the new text too. With the curves off it is
    // opaque from the start and at full scale after 0.1 s, when the scale curve would still be
    // below 1.
    view->AddDefault("5", {1, 1, 1, 1}, 0, {}, canvas->transform(), {}, {});
    EXPECT_EQ(e.label->color().a, 1);
    player.StepFrames(1, 0.1);
    EXPECT_EQ(e.trans->localScale(), (Vector3{1, 1, 1}));

    auto* icon = SceneObject::Create("Icon", canvas->transform());
    icon->AddComponent<Image>();
    auto* images = SceneObject::Create("ImageHud", canvas->transform())->AddComponent<EffectImageHudView>();
    images->ImageHudTemplate = icon;
    // The sprite is 32 x 24, and the image takes over its size, not the template's: the
    // rectangle's height becomes 24.
    auto sprite = std::make_shared<Sprite>("coin", std::make_shared<Texture>("coin", 32, 24), Rect{0, 0, 32, 24},
                                           Vector2{0.5f, 0.5f});
    ASSERT_TRUE(images->Add(sprite, 0, {}, canvas->transform(), {}, {}));
    auto& ie = static_cast<EffectImageHudView::Entry&>(*images->entries()[0]);
    EXPECT_EQ(ie.image->sprite(), sprite);
    EXPECT_EQ(ie.image->rectTransform()->rect().height, 24);
}

} // namespace
