// Object templates: instantiating a deep copy with registered components and their fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/resources/Sprite.h"

namespace {

using namespace engine;

// Checks what survives when object trees are built from JSON templates or copied from live
// objects. Spinner is the component under test: its fields are put into the type table once,
// templates refer to it by its registered name, and the tests read the results back from the built
// objects. The bundle test adds a second source, where a field names an asset that has to be
// looked up. The last test opens a scene over existing roots with a player of its own.
struct Spinner : Behaviour {
    float speed = 0;
    int turns = 0;
    std::string label;
    Vector3 axis{};
    Color tint{};
    std::vector<std::string> tags;
    std::shared_ptr<Sprite> icon;
    // Starts at -1, which is neither the default speed 0 nor a value used below, so a hook that
    // never ran can be told from one that ran too early.
    float speedSeenAtCreate = -1;

protected:
    void OnCreate() override { speedSeenAtCreate = speed; }
};

class AssetPrefabTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The string "Spinner" is the key that the
    // "type" entries in the templates must match, and each field name is matched in the same way.
    static void SetUpTestSuite() {
        TypeTable::Register<Spinner>("Spinner")
            .Field("speed", &Spinner::speed)
            .Field("turns", &Spinner::turns)
            .Field("label", &Spinner::label)
            .Field("axis", &Spinner::axis)
            .Field("tint", &Spinner::tint)
            .Field("tags", &Spinner::tags)
            .Field("icon", &Spinner::icon);
    }
    // Listeners still receive messages with the echo off; the live copy test depends on that to
    // collect its warning.
    void SetUp() override { Log::SetEcho(false); }
    Player player{ClockKind::Manual};
};

// Mixes valid data with things that must be tolerated: a field Spinner does not have, a component
// type nobody registered, a colour of three numbers, and a child that is inactive while its
// component is disabled as well.
constexpr const char* kTemplate = R"({
  "name": "Hero", "layer": 5, "position": [1, 2, 3], "scale": [2, 2, 2],
  "components": [ { "type": "Spinner", "fields": {
      "speed": 2.5, "turns": 3, "label": "spin", "axis": [0, 1, 0], "tint": [1, 0, 0],
      "tags": ["a", "b"], "unknownField": 1 } } ],
  "children": [
    { "name": "Weapon", "active": false, "components": [ { "type": "Spinner", "enabled": false } ] },
    { "name": "Shadow", "components": [ { "type": "NotRegistered" } ] }
  ] })";

// One parsed template is instantiated twice, so the test can show both that the fields arrive and
// that the two trees share no component state.
TEST_F(AssetPrefabTest, InstantiateCopiesTheTreeWithFieldsSetBeforeCreation) {
    std::string error;
    auto prefab = Prefab::Parse("Hero", kTemplate, &error);
    ASSERT_TRUE(prefab) << error;
    SceneObject* a = Instantiate(prefab.get());
    SceneObject* b = Instantiate(prefab.get());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Hero");
    EXPECT_EQ(a->layer(), 5);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(a->transform()->localScale(), (Vector3{2, 2, 2}));
    auto* s = a->GetComponent<Spinner>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->speed, 2.5f);
    // OnCreate has already run inside Instantiate and saw 2.5. Had the fields been written after
    // creation, this would be 0.
    EXPECT_EQ(s->speedSeenAtCreate, 2.5f);
    EXPECT_EQ(s->turns, 3);
    EXPECT_EQ(s->label, "spin");
    EXPECT_EQ(s->axis, (Vector3{0, 1, 0}));
    // The template gives only [1, 0, 0]; the missing alpha becomes 1.
    EXPECT_EQ(s->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(s->tags, (std::vector<std::string>{"a", "b"}));
    // Must be an ASSERT: the lines below index children 0 and 1 and would go on after a failed
    // EXPECT.
    ASSERT_EQ(a->transform()->childCount(), 2u);
    SceneObject* weapon = a->transform()->GetChild(0)->sceneObject();
    EXPECT_FALSE(weapon->activeSelf());
    auto* weaponSpinner = weapon->GetComponent<Spinner>();
    ASSERT_TRUE(weaponSpinner);
    EXPECT_FALSE(weaponSpinner->enabled());
    // An unknown type is left out; the object is still built.
    EXPECT_EQ(a->transform()->GetChild(1)->sceneObject()->components().size(), 1u);
    // The copies are independent.
    s->speed = 9;
    EXPECT_EQ(b->GetComponent<Spinner>()->speed, 2.5f);
}

// Takes the full path from writer to bytes to bundle to template. The reference in "icon" names a
// texture but asks for a sprite, so resolving it has to yield a sprite on top of that texture.
TEST_F(AssetPrefabTest, AssetReferencesResolveFromTheBundle) {
    Texture t("Atlas", 2, 2);
    AssetBundleWriter w("hero.content");
    w.Add(AssetType::Texture, "Atlas", "", t.EncodePng());
    w.Add(AssetType::Prefab, "Hero", "",
          R"({"name":"Hero","components":[{"type":"Spinner","fields":{"icon":{"asset":"Atlas","type":"sprite"}}}]})");
    auto bundle = AssetBundle::LoadFromMemory(w.Write());
    ASSERT_TRUE(bundle);
    // The temporary returned by LoadAsset lives until the end of this statement, so the raw
    // pointer stays valid for the whole Instantiate call.
    SceneObject* hero = Instantiate(bundle->LoadAsset<Prefab>("Hero").get());
    ASSERT_TRUE(hero);
    auto* heroSpinner = hero->GetComponent<Spinner>();
    ASSERT_TRUE(heroSpinner);
    auto icon = heroSpinner->icon;
    ASSERT_TRUE(icon);
    // Compares identity, not content: the sprite must use the very texture the bundle hands out
    // for "Atlas", not a second decoded one.
    EXPECT_EQ(icon->texture(), bundle->LoadAsset("Atlas"));
    bundle->Unload(true);
}

// Must stay unregistered. Its place in the unnamed namespace is also why the expected warning
// spells the type with that prefix.
struct Unlisted : Behaviour {};

// The engine's own types are known to the copier without anyone registering them; what the table does
// not know is left out, and said so in the log.
TEST_F(AssetPrefabTest, ACopyOfALiveObjectKeepsItsRegisteredComponentsAndNamesTheOthers) {
    std::vector<std::string> warnings;
    int token = Log::AddListener([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) warnings.push_back(text);
    });
    SceneObject* lamp = SceneObject::Create("Lamp");
    auto* sprite = lamp->AddComponent<SpriteRenderer>();
    sprite->color = {1, 0.5f, 0, 1};
    sprite->sortingOrder = 4;
    auto* light = lamp->AddComponent<Light>();
    light->intensity = 3;
    light->range = 7;
    // The enabled flag is not one of the light's values set above, so it is checked separately on
    // the copy.
    light->SetEnabled(false);
    lamp->AddComponent<Spinner>()->speed = 1.5f;
    lamp->AddComponent<Unlisted>();

    SceneObject* copy = Instantiate(lamp, nullptr, false);
    // Removed before the first ASSERT, because a failing ASSERT leaves the test at once and the
    // listener holds a reference to the local vector.
    Log::RemoveListener(token);
    ASSERT_TRUE(copy);
    auto* copiedSprite = copy->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(copiedSprite);
    EXPECT_EQ(copiedSprite->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(copiedSprite->sortingOrder, 4);
    auto* copiedLight = copy->GetComponent<Light>();
    ASSERT_TRUE(copiedLight);
    EXPECT_EQ(copiedLight->intensity, 3.0f);
    EXPECT_EQ(copiedLight->range, 7.0f);
    EXPECT_FALSE(copiedLight->enabled());
    auto* copiedSpinner = copy->GetComponent<Spinner>();
    ASSERT_TRUE(copiedSpinner);
    EXPECT_EQ(copiedSpinner->speed, 1.5f);
    EXPECT_FALSE(copy->GetComponent<Unlisted>());
    // Comparing the whole list also proves that the sprite renderer, the light and the spinner
    // caused no warning.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Instantiate: component type \"(anonymous namespace)::Unlisted\" is not registered; "
                            "left out of Lamp"}));
}

TEST_F(AssetPrefabTest, MalformedTemplatesAreRefused) {
    std::string deep = R"({"name":"n")";
    // Builds well-formed JSON, so depth is the only reason to refuse it. With a single turn of
    // each loop the result would be {"name":"n","children":[{"name":"n"}]}.
    for (int i = 0; i < MaxTemplateDepth + 2; ++i) deep += R"(,"children":[{"name":"n")";
    for (int i = 0; i < MaxTemplateDepth + 2; ++i) deep += "}]";
    deep += "}";
    // An unknown field is tolerated, but a known field with an unusable value, such as the icon
    // without an asset, refuses the whole template. The last entry points into deep, which must
    // not change from here on.
    const char* cases[] = {
        "not json",
        "[]",
        R"({"noname":1})",
        R"({"name":"a","components":{}})",
        R"({"name":"a","position":[1,2]})",
        R"({"name":"a","components":[{"type":"Spinner","fields":{"icon":{"nope":1}}}]})",
        deep.c_str(),
    };
    for (const char* c : cases) {
        std::string error;
        EXPECT_FALSE(Prefab::Parse("p", c, &error)) << c;
        EXPECT_FALSE(error.empty());
    }
    // The cast selects the template overload, since Instantiate also accepts a live object. A null
    // template gives a null object.
    EXPECT_FALSE(Instantiate(static_cast<const Prefab*>(nullptr)));
}

} // namespace

namespace {

TEST(AssetScene, OpeningASceneReplacesTheRootsNotKept) {
    engine::Log::SetEcho(false);
    engine::Player player(engine::ClockKind::Manual);
    auto* kept = engine::SceneObject::Create("Kept");
    engine::SceneObject::KeepAcrossSceneLoads(kept);
    engine::SceneObject::Create("Old");
    auto scene = engine::Scene::Parse(
        "Town", R"({"roots":[{"name":"TownRoot","children":[{"name":"Ground"}]},{"name":"Sky"}]})");
    ASSERT_TRUE(scene);
    // Opening takes effect at once: the roots are checked below without stepping a frame.
    ASSERT_TRUE(scene->Open());
    EXPECT_EQ(player.sceneName(), "Town");
    std::vector<std::string> names;
    for (auto* root : player.RootObjects()) names.push_back(root->name());
    // The kept root comes first, followed by the scene's roots in file order. Ground is missing
    // because it is a child, not a root.
    EXPECT_EQ(names, (std::vector<std::string>{"Kept", "TownRoot", "Sky"}));
    EXPECT_NE(engine::SceneObject::Find("TownRoot/Ground"), nullptr);
    EXPECT_FALSE(engine::Scene::Parse("Bad", R"({"roots":{}})"));
}

} // namespace
