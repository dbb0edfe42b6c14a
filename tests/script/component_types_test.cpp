// The engine's type table as the whole shell fills it: a copy of a live object keeps every type scripts
// may add with every copied value; scripts find and add components by the table's names and use the
// properties it gives their classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <typeindex>
#include <vector>

#include "ScriptTestSupport.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Player.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/physics/Collider.h"
#include "render/GhostShadow.h"
#include "engine/uikit/Button.h"
#include "engine/uikit/Text.h"
#include "script/bindings/Bindings.h"

namespace {

using namespace engine;

class ComponentTypesTest : public ScriptTest {
protected:
    ComponentTypesTest() { halvor::RegisterBindings(L()); }
    Player player{ClockKind::Manual};
};

// A value unlike the one given, for the value types properties have most; others are copied as they are.
std::any Changed(const std::any& v) {
    if (auto* b = std::any_cast<bool>(&v)) return !*b;
    if (auto* i = std::any_cast<int>(&v)) return *i + 3;
    if (auto* f = std::any_cast<float>(&v)) return *f + 0.25f;
    if (auto* s = std::any_cast<std::string>(&v)) return *s + "x";
    if (auto* p = std::any_cast<Vector2>(&v)) return Vector2{p->x + 1, p->y + 2};
    if (auto* p = std::any_cast<Vector3>(&v)) return Vector3{p->x + 1, p->y + 2, p->z + 3};
    if (std::any_cast<Color>(&v)) return Color{0.2f, 0.4f, 0.6f, 0.8f};
    if (auto* l = std::any_cast<std::vector<std::string>>(&v)) {
        auto more = *l;
        more.push_back("x");
        return more;
    }
    return v;
}

const Component* OfType(const SceneObject& object, const std::type_info& type) {
    for (auto& c : object.components())
        if (typeid(*c) == type) return c.get();
    return nullptr;
}

TEST_F(ComponentTypesTest, ACopyOfALiveObjectKeepsEveryAddableTypeWithItsCopiedValues) {
    // Inactive: nothing starts, only the values are looked at.
    SceneObject* original = SceneObject::Create("Everything");
    original->SetActive(false);
    std::vector<const ComponentType*> added;
    for (const ComponentType* type : TypeTable::All()) {
        if (type->scripts() != ScriptAccess::Add || !type->canCreate()) continue;
        Component* c = type->Create(*original);
        ASSERT_TRUE(c) << type->name();
        added.push_back(type);
        type->ForEachProperty([&](const ComponentProperty& p) {
            if (p.Has(Copied)) p.set(*c, Changed(p.get(*c)));
        });
    }
    ASSERT_GT(added.size(), 90u);

    SceneObject* copy = Instantiate(original, nullptr, false);
    ASSERT_TRUE(copy);
    for (const ComponentType* type : added) {
        const Component* from = nullptr;
        for (auto& c : original->components())
            if (TypeTable::Find(*c) == type) from = c.get();
        ASSERT_TRUE(from) << type->name();
        const Component* to = OfType(*copy, typeid(*from));
        ASSERT_TRUE(to) << type->name() << " is missing on the copy";
        type->ForEachProperty([&](const ComponentProperty& p) {
            if (p.Has(Copied) && p.same) {
                EXPECT_TRUE(p.same(p.get(*from), p.get(*to))) << type->name() << "." << p.name;
            }
        });
    }
}

// What only scripts saw stays off copies: a collider's values set from scripts, and the ghosts a shadow
// makes for itself.
TEST_F(ComponentTypesTest, ACopyLeavesOutScriptOnlyValuesAndTypesWithoutAFactory) {
    Run(R"(
        original = Engine.SceneObject.New('Original')
        local collider = original:AddComponent('Engine.Collider')
        collider.center = Engine.Vector3(1, 2, 3)
        collider.isTrigger = true
    )");
    SceneObject* original = SceneObject::Find("Original");
    ASSERT_TRUE(original);
    original->SetActive(false);
    original->AddComponent<halvor::GhostItem>();
    SceneObject* copy = Instantiate(original, nullptr, false);
    ASSERT_TRUE(copy);
    auto* collider = copy->GetComponent<Collider>();
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider->center(), Vector3{});
    EXPECT_FALSE(collider->isTrigger());
    EXPECT_FALSE(copy->GetComponent<halvor::GhostItem>());
    EXPECT_EQ(Eval("original:GetComponent('Engine.Collider').center.y"), "2");
}

TEST_F(ComponentTypesTest, ScriptsFindAndAddComponentsByTheTableNames) {
    Run(R"(
        local o = Engine.SceneObject.New('o')
        image = o:AddComponent('Image')
        sameImage = o:GetComponent('Image') == image
        holder = o:AddComponent('Engine.RawImage')
        sameHolder = o:GetComponent('Engine.RawImage') == holder
    )");
    EXPECT_EQ(Eval("sameImage"), "true");
    EXPECT_EQ(Eval("sameHolder"), "true");
    // The texture holder and the UI graphic are two types under two names.
    EXPECT_EQ(Eval("holder.gameObject:GetComponent('RawImage')"), "nil");
    EXPECT_EQ(Eval("Engine.SceneObject.New('p'):GetComponent('RectTransform')"), "nil");
    // Types the table keeps from scripts are unknown to them.
    EXPECT_EQ(Eval("Engine.SceneObject.New('q'):GetComponent('Graphic')"), "nil");
    EXPECT_NE(ErrorOf("Engine.SceneObject.New('r'):AddComponent('Graphic')").find("unknown component type Graphic"),
              std::string::npos);
    EXPECT_NE(
        ErrorOf("Engine.SceneObject.New('s'):AddComponent('RectTransform')").find("scripts cannot add a RectTransform"),
        std::string::npos);
}

// The script properties of a component class are the table's: read and written through the getters
// and setters it names, refused when read-only, inherited from the base class.
TEST_F(ComponentTypesTest, ScriptsReadAndWriteTheTablesProperties) {
    Run(R"(
        local o = Engine.SceneObject.New('Label')
        text = o:AddComponent('Text')
        text.text = '你好'
        text.fontSize = 30
        text.raycastTarget = false
        slider = Engine.SceneObject.New('Bar'):AddComponent('Slider')
        changes = 0
        slider:AddValueChangedListener(function() changes = changes + 1 end)
        slider.value = 0.5
    )");
    auto* text = SceneObject::Find("Label")->GetComponent<ui::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "你好");
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_FALSE(text->raycastTarget);
    EXPECT_EQ(Eval("text.fontSize"), "30");
    EXPECT_EQ(Eval("text.preferredWidth > 0"), "true");
    // Scripts set a slider's value as a user would: its listeners hear of it.
    EXPECT_EQ(Eval("slider.value"), "0.5");
    EXPECT_EQ(Eval("changes"), "1");
    EXPECT_NE(ErrorOf("text.preferredWidth = 3").find("property 'preferredWidth' of Engine.UI.Text is read-only"),
              std::string::npos)
        << ErrorOf("text.preferredWidth = 3");
    EXPECT_NE(ErrorOf("text.fontSize = 'big'").find("number expected"), std::string::npos)
        << ErrorOf("text.fontSize = 'big'");
}

} // namespace
