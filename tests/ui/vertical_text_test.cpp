// The vertical text effect: columns from the first line rightmost, rows over moved characters only,
// the second pair of pitches from WriteLine on, and an inactive effect leaving the mesh alone.
#include "engine/uikit/CanvasRenderer.h"
#include "engine/uikit/Text.h"
#include "ui/NewVirticalText.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using halvor::NewVirticalText;

class VerticalTextTest : public UiTest {
protected:
    // A 200 x 200 text of size 20: the first character's centre is at (90, 90).
    void Make(const std::string& content, Vector2 size = {200, 200}) {
        ASSERT_TRUE(Font::Default());
        auto* object = SceneObject::Create("Text", canvas->transform());
        RectTransform::Of(object)->SetSizeDelta(size);
        text = object->AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText(content);
        effect = object->AddComponent<NewVirticalText>();
    }
    // Centres of the drawn glyph quads, in source order.
    std::vector<Vector2> Centres() {
        text->SetVerticesDirty();
        text->UpdateGeometry();
        std::vector<Vector2> out;
        const auto& v = text->canvasRenderer()->vertices();
        for (std::size_t i = 0; i + 3 < v.size(); i += 4)
            out.push_back({std::round((v[i].position.x + v[i + 2].position.x) / 2),
                           std::round((v[i].position.y + v[i + 2].position.y) / 2)});
        return out;
    }
    Text* text = nullptr;
    NewVirticalText* effect = nullptr;
};

TEST_F(VerticalTextTest, TagsAreSkippedAndRowsCountMovedCharacters) {
    Make("a<color=#ff0000>b</color>c");
    effect->WriteLine = 5;
    EXPECT_EQ(Centres(), (std::vector<Vector2>{{90, 90}, {90, 70}, {90, 50}}));
}

TEST_F(VerticalTextTest, LinesBecomeColumnsAndLateLinesUseTheSecondPitches) {
    Make("ab\ncd\nef");
    effect->WriteLine = 3;
    effect->writeSpacing = 2;
    effect->WriteLinespacing = 3;
    // Columns at 90 and 70 (line pitch 20), then 90 - 60 * 2 with rows 40 apart.
    EXPECT_EQ(Centres(), (std::vector<Vector2>{{90, 90}, {90, 70}, {70, 90}, {70, 70}, {-30, 90}, {-30, 50}}));
    EXPECT_EQ(effect->ConcGram, 3);
}

TEST_F(VerticalTextTest, UnsetSecondPitchesStackTheCharactersOfEachColumn) {
    Make("ab\ncd");
    EXPECT_EQ(Centres(), (std::vector<Vector2>{{90, 90}, {90, 90}, {70, 90}, {70, 90}}));
}

TEST_F(VerticalTextTest, CharactersAtAWrapWithoutABreakStayInTheirColumn) {
    Make("一二三四五六", {50, 200});
    effect->WriteLine = 10;
    const auto centres = Centres();
    ASSERT_EQ(centres.size(), 6u);
    ASSERT_GT(text->cachedTextGenerator().lineCount(), 1);
    const auto& lines = text->cachedTextGenerator().lines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int end = k + 1 < lines.size() ? lines[k + 1].startCharIdx : 6;
        for (int i = lines[k].startCharIdx; i < end; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(centres[static_cast<std::size_t>(i)].x, 15 - 20 * static_cast<float>(k));
            EXPECT_EQ(centres[static_cast<std::size_t>(i)].y, 90 - 20 * static_cast<float>(i - lines[k].startCharIdx));
        }
    }
}

TEST_F(VerticalTextTest, InactiveEffectLeavesTheMeshAlone) {
    Make("ab");
    effect->SetEnabled(false);
    const auto plain = Centres();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_NEAR(plain[0].y, plain[1].y, 5); // one row, read left to right
    EXPECT_LT(plain[0].x + 5, plain[1].x);
}

} // namespace
