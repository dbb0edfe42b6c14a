// The small screen components: the text list, bubble sizes, calendar texts, sprite paths, the effect
// name, the key-value list, the serialisation wrappers and the embedded browser against a local page.
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "common/LoopbackHttpServer.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Log.h"
#include "engine/uikit/TextMesh.h"
#include "engine/uikit/InlineText.h"
#include "engine/uikit/ListView.h"
#include "engine/uikit/Text.h"
#include "ui/CustomBrowser.h"
#include "ui/Serialization.h"
#include "ui/SmallComponents.h"
#include "ui/TextListView.h"
#include "ui/UiComponents.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using namespace halvor;

// These tests drive the small screen components one at a time, mostly by building scene objects,
// calling the component and reading back the label, rectangle or stored data it leaves. Layout and
// text tests read the result straight after the call, while world text needs a frame step before
// its label is looked at. The browser tests serve pages from a local server and step frames in
// real time through StepUntil, because answers come from another process. The serialisation test
// uses no scene and stands outside the fixture.
class ComponentTest : public UiTest {
protected:
    // The override hides the base version, so without this call canvas and events would stay null
    // for the tests below.
    void SetUp() override {
        UiTest::SetUp();
        RegisterUiComponents();
    }
};

TEST_F(ComponentTest, TextListLinesTakeTheirLabelsHeight) {
    auto* o = SceneObject::Create("Lines", canvas->transform());
    RectTransform::Of(o)->SetSizeDelta({300, 400});
    auto* item = SceneObject::Create("Line", canvas->transform());
    // The row itself is only 10 high, so a line height above 15 can only come from the label.
    RectTransform::Of(item)->SetSizeDelta({300, 10});
    auto* label = SceneObject::Create("Text", item->transform());
    label->AddComponent<Text>()->SetFontSize(20);
    auto* lines = o->AddComponent<TextListView>();
    lines->listView()->templates = {item};
    EXPECT_EQ(lines->AddLine("one"), 0);
    EXPECT_EQ(lines->AddLine("two\nlines"), 1);
    ASSERT_EQ(lines->lines().size(), 2u);
    EXPECT_EQ(lines->lines()[1].TextData, "two\nlines");
    // Heights are copied as floats here because more lines are added to the same list further
    // down.
    float one = lines->lines()[0].Height, two = lines->lines()[1].Height;
    EXPECT_GT(one, 15);
    EXPECT_NEAR(two, 2 * one, 4);
    EXPECT_EQ(lines->listView()->ItemHeight(1), two);
    auto* view = lines->listView()->ViewOf(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetComponentInChildren<Text>()->text(), "two\nlines");
    // As a chat: the newest line, however many lines it wraps to, ends at the bottom of the view.
    lines->listView()->stickToEnd = true;
    // These follow the two lines above, so pass i lands at index i + 2 and the last index is 31.
    // The long text at i = 27 sits at index 29, which is last - 2 below.
    for (int i = 0; i < 30; ++i)
        lines->AddLine(i % 4 == 3 ? "a long line that wraps over the width of the list, more than once, surely"
                                  : "short");
    auto* list = lines->listView();
    int last = list->itemCount() - 1;
    // Bottom edge of the last line, measured from the top of the view: it must equal the view's
    // height of 400.
    EXPECT_FLOAT_EQ(list->ItemTop(last) + list->ItemHeight(last) - list->scrollPosition(), 400);
    EXPECT_GT(list->ItemHeight(last - 2), 2 * one);
}

TEST_F(ComponentTest, BubbleSizesToItsText) {
    auto* o = SceneObject::Create("Bubble", canvas->transform());
    auto* bg = RectTransform::Of(SceneObject::Create("Bg", o->transform()));
    auto* labelObject = SceneObject::Create("Label", o->transform());
    RectTransform::Of(labelObject)->SetSizeDelta({400, 100});
    auto* label = labelObject->AddComponent<InlineText>();
    auto* bubble = o->AddComponent<BubbleItem>();
    bubble->m_InlineText = label;
    bubble->m_ItemBgRect = bg;
    bubble->m_MinWidth = 120;
    bubble->m_MinHeight = 16;
    bubble->m_PaddingWidth = 30;
    struct Case {
        const char* text;
        bool minimum;
    } cases[] = {{"hi", true}, {"a much longer line of chat text", false}};
    for (auto c : cases) {
        bubble->SetText(c.text);
        EXPECT_EQ(bubble->Text(), c.text);
        // The expected background is the larger of minimum and text width, plus the padding: "hi"
        // gives 120 + 30 = 150. In height, m_MinHeight is added to the label's preferred height
        // and does not act as a floor.
        float width = c.minimum ? 120 : label->preferredWidth();
        // Makes sure the long text really is wider than 120; otherwise its case would not exercise
        // the preferred width.
        EXPECT_EQ(width > 120, !c.minimum);
        EXPECT_FLOAT_EQ(bg->rect().width, width + 30) << c.text;
        EXPECT_FLOAT_EQ(bg->rect().height, label->preferredHeight() + 16) << c.text;
    }
}

TEST_F(ComponentTest, CalendarCellTexts) {
    auto* o = SceneObject::Create("Cell", canvas->transform());
    SceneObject::Create("Text", o->transform())->AddComponent<Text>();
    auto* choose = SceneObject::Create("ChooseImage", o->transform());
    choose->AddComponent<Image>();
    auto* cell = o->AddComponent<DMY>();
    using D = DMY::E_DisplayType;
    const char* standard[] = {"Jan.", "Feb.", "Mar.",  "Apr.", "May.", "Jun.",
                              "Jul.", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};
    const char* chinese[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                             "七月", "八月", "九月", "十月", "十一月", "十二月"};
    // Months count from 1 and the tables from 0, hence m - 1.
    for (int m = 1; m <= 12; ++m) {
        cell->SetMonth({2024, m, 1}, D::Standard);
        EXPECT_EQ(cell->label()->text(), standard[m - 1]);
        cell->SetMonth({2024, m, 1}, D::Chinese);
        EXPECT_EQ(cell->label()->text(), chinese[m - 1]);
    }
    // The cell still shows the December text from the loop, so an empty label proves that this
    // display type clears the text and does not merely skip the update.
    cell->SetMonth({2024, 9, 1}, static_cast<D>(7));
    EXPECT_EQ(cell->label()->text(), "");
    // One call sets the text, the colour and the stored date, and each is checked separately.
    cell->SetDay({2024, 9, 27}, D::Standard, {1, 0, 0, 1});
    EXPECT_EQ(cell->label()->text(), "27");
    EXPECT_EQ(cell->label()->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(cell->dateTime.Day, 27);
    cell->SetYear({2025, 1, 1}, D::Chinese);
    EXPECT_EQ(cell->label()->text(), "2025");
    cell->SetChooseShow(false);
    EXPECT_FALSE(choose->activeSelf());
    cell->SetChooseShow(true);
    EXPECT_TRUE(choose->activeSelf());
    SceneObject::Create("Bare", canvas->transform())->AddComponent<DMY>()->SetChooseShow(true); // no image: nothing
}

TEST_F(ComponentTest, SpritePathsEffectNameAndMarkers) {
    EXPECT_STREQ(UISpriteDefine::Simple::UI_Fill_Orange, "PNG/AA/UI_Fill_Orange");
    EXPECT_STREQ(UISpriteDefine::Simple::UI_Frame_Transparent, "PNG/AA/UI_Frame_Transparent");
    auto* o = SceneObject::Create("Effect");
    auto* mesh = o->AddComponent<TextMesh>();
    // A known starting text tells "left alone" apart from "set to empty" when the name is nullopt.
    mesh->text = "old";
    auto* name = o->AddComponent<ChessEffectSetGongFaName>();
    name->SetName(std::nullopt);
    EXPECT_EQ(mesh->text, "old");
    name->SetName("太极拳");
    EXPECT_EQ(mesh->text, "太极拳");
    // There is no TextMesh to write to; the call only has to return without failing.
    SceneObject::Create("NoMesh")->AddComponent<ChessEffectSetGongFaName>()->SetName("x");
    MinMaxRangeAttribute range(0.5f, 2);
    EXPECT_EQ(range.minLimit, 0.5f);
    EXPECT_EQ(range.maxLimit, 2);
    EXPECT_NE(o->AddComponent<CustomTag>(), nullptr);
}

TEST_F(ComponentTest, WorldTextFollowsItsObjectOnTheScreen) {
    auto* cam = SceneObject::Create("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 10; // 1920 pixels show 20 units: 96 per unit
    cam->transform()->SetPosition({0, 0, -10});
    auto* piece = SceneObject::Create("Piece");
    piece->transform()->SetPosition({2, -1, 0});
    auto* mesh = piece->AddComponent<TextMesh>();
    mesh->text = "少林";
    mesh->characterSize = 0.5f;
    // The label is read only after a frame step, which also places it from the camera and object
    // positions.
    player.StepFrames(1);
    ASSERT_NE(mesh->label(), nullptr);
    EXPECT_EQ(mesh->label()->text(), "少林");
    // A character size of 0.5 units at 96 pixels per unit gives 48.
    EXPECT_EQ(mesh->label()->fontSize(), 48);
    Vector3 at = mesh->label()->rectTransform()->position();
    // The camera looks at the screen centre (540, 960), so the piece at (2, -1) lands at 540 + 192
    // = 732 and 960 - 96 = 864.
    EXPECT_FLOAT_EQ(at.x, 540 + 2 * 96);
    EXPECT_FLOAT_EQ(at.y, 960 - 96);
    piece->transform()->SetPosition({0, 0, -20}); // behind the camera
    player.StepFrames(1);
    EXPECT_FALSE(mesh->label()->sceneObject()->activeSelf());
    SceneObject::DestroyImmediate(cam);
}

TEST_F(ComponentTest, ParamSetKeepsPositionsAndValues) {
    auto* params = SceneObject::Create("Params")->AddComponent<ParamSet>();
    params->Add("hp", "100");
    params->Add("mp", "30");
    // A repeated key replaces its value in place: "hp" stays at position 0 and no third entry
    // appears.
    params->Add("hp", "120");
    EXPECT_EQ(params->Keys, (std::vector<std::string>{"hp", "mp"}));
    EXPECT_EQ(params->Values, (std::vector<std::string>{"120", "30"}));
    params->Keys.push_back("orphan"); // listed without a value
    struct Case {
        const char* key;
        bool contained;
        const char* value;
    } cases[] = {{"hp", true, "120"}, {"mp", true, "30"}, {"orphan", false, ""}, {"none", false, ""}};
    for (auto c : cases) {
        EXPECT_EQ(params->ContainKey(c.key), c.contained) << c.key;
        EXPECT_EQ(params->Get(c.key), c.value) << c.key;
    }
    // The key is already at position 2 without a value, so Add has to supply the value there and
    // not list the key twice.
    params->Add("orphan", "1");
    EXPECT_EQ(params->Get("orphan"), "1");
    EXPECT_EQ(params->Keys.size(), 3u);
}

TEST(SerializationTest, ListsAndMapsRoundTripAndRepeatedKeysFail) {
    SerializationList<int> list({3, 1, 2});
    nlohmann::json j = list;
    EXPECT_EQ(j.dump(), R"({"target":[3,1,2]})");
    EXPECT_EQ(j.get<SerializationList<int>>().ToList(), (std::vector<int>{3, 1, 2}));

    SerializationDictionary<std::string, int> dict({{"a", 1}, {"b", 2}});
    nlohmann::json d = dict;
    EXPECT_EQ(d.dump(), R"({"keys":["a","b"],"values":[1,2]})");
    EXPECT_EQ((d.get<SerializationDictionary<std::string, int>>().ToDictionary()),
              (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // Pairs are read up to the shorter list: three keys with two values give 2 entries. A key
    // repeated within that range is an error, while one beyond it is never reached.
    struct Case {
        const char* json;
        bool ok;
        std::size_t size;
    } cases[] = {{R"({"keys":["a","b","c"],"values":[1,2]})", true, 2},
                 {R"({"keys":["a"],"values":[1,2]})", true, 1},
                 {R"({"keys":["a","a"],"values":[1,2]})", false, 0},
                 {R"({"keys":["a","b","a"],"values":[1,2]})", true, 2}}; // the repeat lies past the shorter list
    for (auto c : cases) {
        // A fresh object for each case, so size 0 after a failure shows that the failed read left
        // no entries behind.
        SerializationDictionary<std::string, int> read;
        bool ok = true;
        try {
            nlohmann::json::parse(c.json).get_to(read);
        } catch (const std::invalid_argument&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok) << c.json;
        EXPECT_EQ(read.ToDictionary().size(), c.size) << c.json;
    }
}

// Steps frames (real time passes) until done() or 60 s (a first start of the browser may be slow).
bool StepUntil(Player& player, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // done() is tested before each step, so a condition that already holds costs no frame. It is
    // called many times and should have no side effects.
    while (!done() && std::chrono::steady_clock::now() < until) {
        player.Step();
        // The pause gives the browser process time to work between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more, so that a condition met by the very last step still counts after the time
    // is up.
    return done();
}

TEST_F(ComponentTest, BrowserPageCallsTheGameAndIsShown) {
    Log::SetEcho(false);
    halvortest::LoopbackHttpServer server;
    server.server().Get("/shop", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body style='background:#00ff00'><script>"
                        "window.addEventListener('load', function () { Buy({ item: 'sword', count: 2 }); });"
                        "</script></body></html>",
                        "text/html; charset=utf-8");
    });
    server.Start();
    auto* o = SceneObject::Create("Browser", canvas->transform());
    RectTransform::Of(o)->SetSizeDelta({160, 120});
    auto* image = o->AddComponent<RawImage>();
    auto* browser = o->AddComponent<CustomBrowser>();
    browser->captureInterval = 5;
    std::string bought;
    // Registered before the first frame step, because the page calls Buy just once, from its load
    // handler.
    browser->RegisterFunc("Buy", [&](const std::string& json) { bought = json; });
    browser->url = server.Url("/shop");
    ASSERT_TRUE(StepUntil(player, [&] { return !bought.empty(); }))
        << "chromium-headless-shell is missing (./halvor.sh setup)";
    EXPECT_EQ(bought, R"({"item":"sword","count":2})");
    // The "?" marks that no answer has come yet; an empty error could not serve, as it may be the
    // answer itself.
    std::string value, error = "?";
    browser->EvaluateJS("document.body.style.background", [&](const std::string& v, const std::string& e) {
        value = v;
        error = e;
    });
    ASSERT_TRUE(StepUntil(player, [&] { return error != "?"; }));
    // The result arrives as JSON, so a string keeps its quotes, and the browser reports #00ff00 in
    // its rgb() form.
    EXPECT_EQ(value, "\"rgb(0, 255, 0)\"");
    ASSERT_TRUE(StepUntil(player, [&] { return browser->framesShown() >= 2; }));
    ASSERT_TRUE(image->texture());
    EXPECT_EQ(image->texture()->width(), 160);
    EXPECT_EQ(image->texture()->height(), 120);
}

// A browser killed under the view: its end is logged once and it is reaped at once (not at the next
// page); the next page starts a new browser and is shown.
TEST_F(ComponentTest, ABrowserThatDiesIsReapedAndTheNextPageStartsANewOne) {
    Log::SetEcho(false);
    std::vector<std::string> ended;
    const int listener = Log::AddListener([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error && text.find("web view: the browser") != std::string::npos) ended.push_back(text);
    });
    halvortest::LoopbackHttpServer server;
    // One route serves both pages: the matched part of the path becomes the background, so /red is
    // a red page.
    server.server().Get(R"(/(red|blue))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("<html><body style='background:" + req.matches[1].str() + "'></body></html>", "text/html");
    });
    server.Start();
    auto* o = SceneObject::Create("Browser", canvas->transform());
    RectTransform::Of(o)->SetSizeDelta({64, 48});
    auto* image = o->AddComponent<RawImage>();
    auto* browser = o->AddComponent<CustomBrowser>();
    browser->url = server.Url("/red");
    // The middle of the 64 x 48 picture. The texture is fetched on every call, so a replaced one
    // is picked up.
    auto centre = [&] { return image->texture()->GetPixel(32, 24); };
    ASSERT_TRUE(StepUntil(player, [&] { return browser->framesShown() >= 1; }))
        << "chromium-headless-shell is missing (./halvor.sh setup)";
    EXPECT_GT(centre().r, 0.9f);

    const int pid = browser->view().BrowserPid();
    // This must hold before the kill: a pid of 0 would signal the test's own process group, and -1
    // every process it may signal.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(StepUntil(player, [&] { return !ended.empty(); }));
    EXPECT_NE(ended[0].find("(pid " + std::to_string(pid) + ") was killed by signal 9"), std::string::npos)
        << ended[0];
    // With WNOHANG, 0 would mean the child still runs and its pid would mean it was a zombie until
    // now. Only -1 with ECHILD shows that it was collected before.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1); // reaped already: no zombie left
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(browser->view().IsOpen());
    EXPECT_FALSE(browser->loaded());

    ASSERT_TRUE(browser->Open(server.Url("/blue")));
    EXPECT_NE(browser->view().BrowserPid(), pid);
    // The red page had already brought the count to 1, so this waits for the blue page only
    // because Open starts the count anew.
    ASSERT_TRUE(StepUntil(player, [&] { return browser->framesShown() >= 1; }));
    EXPECT_GT(centre().b, 0.9f);
    EXPECT_LT(centre().r, 0.1f);
    // Further frames give a second end message the chance to appear before the count is checked.
    player.StepFrames(10);
    EXPECT_EQ(ended.size(), 1u);
    // The listener holds a reference to the local ended, so it is removed before that goes out of
    // scope.
    Log::RemoveListener(listener);
}

} // namespace
