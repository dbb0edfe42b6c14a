// The joystick on injected drags: the eight sectors, the dead zone, the knob held within its radius,
// reports on changes only, and switching it off.
#include <cmath>
#include <numbers>

#include "ui/JoyStick.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using halvor::JoyStick;

// Builds a pad with a knob and eight direction images, moves a pointer over it and compares
// labels, images and knob offsets with values worked out by hand. The callback set in SetUp
// appends each reported label to reports, so tests compare the whole history, in which an empty
// string marks the return to rest. Drag and Knob both count in offsets from the pad's centre at
// (400, 400). The sector test skips the pointer and asks DirectionOf directly.
class JoyStickTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* pad = Box("Pad", {400, 400}, {800, 800});
        knob = RectTransform::Of(Box("Knob", {400, 400}, {100, 100}, pad));
        // The knob lies over the pad's centre, where the drags start, so it must not take the
        // press itself.
        knob->sceneObject()->GetComponent<Image>()->raycastTarget = false;
        stick = pad->AddComponent<JoyStick>();
        stick->handle = knob;
        for (const char* label : {"UR", "U", "UL", "L", "DL", "D", "DR", "R"})
            stick->dirImg.push_back(Box(label, {0, 0}, {10, 10}, pad)->GetComponent<Image>());
        stick->onDirChange = [this](const std::string& label) { reports.push_back(label); };
        player.Step(); // takes the rest position
    }
    // With release false the pointer stays down, so a test can look at the knob and the images
    // before the release resets them.
    void Drag(std::initializer_list<Vector2> moves, bool release = true) {
        events->PointerDown({400, 400});
        for (Vector2 d : moves) events->PointerMove({400 + d.x, 400 + d.y});
        if (release) events->PointerUp({400, 400});
    }
    Vector2 Knob() const { return {knob->position().x - 400, knob->position().y - 400}; }

    RectTransform* knob = nullptr;
    JoyStick* stick = nullptr;
    std::vector<std::string> reports;
};

TEST_F(JoyStickTest, DragsReportTheLabelOfTheirSector) {
    // Straight left is "DL", as the sector table and the turned compass both say.
    struct Case {
        Vector2 d;
        const char* label;
    } cases[] = {{{60, 0}, "UR"},     {{100, 100}, "U"}, {{0, 100}, "UL"},   {{-100, 100}, "L"}, {{-300, 0}, "DL"},
                 {{-100, -100}, "D"}, {{0, -100}, "DR"}, {{100, -100}, "R"}, {{100, -20}, "UR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        reports.clear();
        Drag({c.d}, false);
        EXPECT_EQ(reports, (std::vector<std::string>{c.label}));
        for (Image* image : stick->dirImg) EXPECT_EQ(image->enabled(), image->sceneObject()->name() == c.label);
        events->PointerUp({400, 400});
        EXPECT_EQ(reports.back(), "");
        EXPECT_EQ(Knob(), (Vector2{0, 0}));
    }
}

TEST_F(JoyStickTest, SectorBoundariesAndTheDeadZone) {
    // At distance 100 one component is at least 70.7 whatever the angle, so the probe stays
    // outside the dead zone.
    auto at = [&](double degrees, float distance = 100) {
        const double a = degrees * std::numbers::pi / 180;
        return stick->DirectionOf(
            {static_cast<float>(std::cos(a)) * distance, static_cast<float>(std::sin(a)) * distance});
    };
    // Edges lie at 22, 66, 110, 154, 198, 242, 286 and 330 degrees: seven sectors of 44 degrees,
    // while "UR" takes the remaining 52, from 330 through 0 to 22.
    struct Case {
        double degrees;
        const char* label;
    } cases[] = {{21.9, "UR"},  {22.1, "U"},   {65.9, "U"},   {66.1, "UL"},  {109.9, "UL"}, {110.1, "L"},
                 {153.9, "L"},  {154.1, "DL"}, {197.9, "DL"}, {198.1, "D"},  {241.9, "D"},  {242.1, "DR"},
                 {285.9, "DR"}, {286.1, "R"},  {329.9, "R"},  {330.1, "UR"}, {359.9, "UR"}};
    for (const Case& c : cases) EXPECT_EQ(at(c.degrees), c.label) << c.degrees;
    EXPECT_EQ(stick->DirectionOf({40, 40}), "");
    // The dead zone is a square, not a circle: this point is about 70.6 from the centre yet gives
    // no label, while (50, 0) does because one component has reached 50.
    EXPECT_EQ(stick->DirectionOf({49.9f, -49.9f}), "");
    EXPECT_EQ(stick->DirectionOf({50, 0}), "UR");
}

TEST_F(JoyStickTest, KnobStaysWithinTheRadiusAndOnlyChangesAreReported) {
    Drag({{40, 0}, {40, 40}}, false);
    EXPECT_TRUE(reports.empty()); // inside the dead zone
    EXPECT_EQ(Knob(), (Vector2{40, 40}));
    events->PointerMove({400 - 300, 400});
    EXPECT_EQ(Knob(), (Vector2{-170, 0}));
    // This move and the next point to about 178 and 183 degrees, both within 154 to 198, so "DL"
    // is not reported again.
    events->PointerMove({400 - 250, 410});
    events->PointerMove({400 - 200, 390});
    EXPECT_EQ(reports, (std::vector<std::string>{"DL"}));
    events->PointerUp({400, 400});
    EXPECT_EQ(reports, (std::vector<std::string>{"DL", ""}));
}

TEST_F(JoyStickTest, SwitchedOffItRecentresAndIgnoresDrags) {
    Drag({{100, 0}}, false);
    stick->SetActive(false);
    EXPECT_EQ(reports, (std::vector<std::string>{"UR", ""}));
    EXPECT_EQ(Knob(), (Vector2{0, 0}));
    // The press from before the switch-off is still held, so this checks a drag under way as well
    // as the new one below.
    events->PointerMove({400, 600});
    events->PointerUp({400, 600});
    Drag({{0, 200}});
    EXPECT_EQ(reports.size(), 2u);
    stick->SetActive(true);
    Drag({{0, 200}});
    EXPECT_EQ(reports, (std::vector<std::string>{"UR", "", "UL", ""}));
}

} // namespace
