/*
 * Gives a bound component class its script properties from the engine's type table, whose getters
 * and setters trade in std::any. The value type of a property picks a codec from one static map,
 * and a PropertyAccessor joins the two as a getter or setter in the class's instance metatable. A
 * script read then runs from object to component to property get to codec push; a write runs from
 * codec read to property set. The Class constructor starts this after it has set the type's name
 * and created the metatable.
 */
#include "script/binding/ComponentProperties.h"

#include <any>
#include <map>
#include <stdexcept>
#include <typeindex>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Gradient.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TimeOfDaySky.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/resources/Mesh.h"
#include "engine/renderer/RenderPipeline.h"
#include "engine/resources/Material.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"
#include "engine/scene/ComponentType.h"
#include "engine/uikit/EventData.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/InlineText.h"
#include "engine/uikit/ListView.h"
#include "engine/uikit/RawImage.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/ScrollRect.h"
#include "app/RenderPipelineAsset.h"
#include "script/binding/Class.h"
#include "framework/DownloadComponent.h"
#include "framework/Entity.h"
#include "framework/IEntityGroup.h"
#include "sdk/SDKCallBack.h"
#include "ui/PolygonImage.h"
#include "ui/SmallComponents.h"
#include "ui/TextListView.h"

namespace halvor::lua::detail {
namespace {

// How values of one C++ type cross to and from Lua.
struct ValueCodec {
    void (*push)(lua_State*, const std::any&);
    std::any (*read)(lua_State*, int);
    int (*score)(lua_State*, int);
    TypeNameFn type;   // as a parameter
    TypeNameFn result; // as a result (a fixed-size array reads as its elements, as methods give it)
};

// Builds one map entry keyed by typeid(V). The lambdas capture nothing, so they convert to the
// plain function pointers of ValueCodec. The any must hold exactly V: push throws
// std::bad_any_cast for another type, and read wraps a V, so a property's get and set have to use
// the very type its valueType names.
template <class V> std::pair<const std::type_index, ValueCodec> Codec() {
    return {typeid(V),
            {[](lua_State* L, const std::any& v) { PushValue<V>(L, std::any_cast<const V&>(v)); },
             [](lua_State* L, int i) { return std::any(V(Stack<V>::Get(L, i))); },
             [](lua_State* L, int i) { return Stack<V>::Score(L, i); }, &LuaTypeName<V>, LuaResultTypes<V>().front()}};
}

// Every value type of a script property in the table (enumerations come as int).
const std::map<std::type_index, ValueCodec>& Codecs() {
    using namespace engine;
    using Downloads = halvor::OrinFramework::DownloadComponent;
    // Built on the first call and not changed afterwards, which lets accessors keep references to
    // its entries. Lookup is by exact type, with no conversion between related ones: ui::Image*
    // and std::vector<ui::Image*> each need their own line.
    static const std::map<std::type_index, ValueCodec> codecs{
        Codec<bool>(),
        Codec<int>(),
        Codec<float>(),
        Codec<double>(),
        Codec<std::string>(),
        Codec<std::vector<std::string>>(),
        Codec<Vector2>(),
        Codec<Vector3>(),
        Codec<Vector4>(),
        Codec<Quaternion>(),
        Codec<Color>(),
        Codec<Rect>(),
        Codec<std::shared_ptr<Sprite>>(),
        Codec<std::vector<std::shared_ptr<Sprite>>>(),
        Codec<std::shared_ptr<Texture>>(),
        Codec<std::shared_ptr<Material>>(),
        Codec<std::shared_ptr<AnimationClip>>(),
        Codec<std::shared_ptr<RuntimeAnimatorController>>(),
        Codec<std::shared_ptr<ForwardRendererData>>(),
        Codec<Gradient>(),
        Codec<AnimationCurve>(),
        Codec<Camera*>(),
        Codec<std::vector<std::shared_ptr<Material>>>(),
        Codec<std::vector<std::shared_ptr<halvor::RenderPipelineAsset>>>(),
        Codec<ui::RectTransform*>(),
        Codec<SceneObject*>(),
        Codec<Transform*>(),
        Codec<std::vector<Transform*>>(),
        Codec<std::vector<SceneObject*>>(),
        Codec<std::vector<halvor::TextListViewData>>(),
        Codec<ui::ListView*>(),
        Codec<ui::InlineText*>(),
        Codec<std::shared_ptr<ui::Font>>(),
        Codec<halvor::DateTime>(),
        Codec<std::function<void()>>(),
        Codec<std::function<void(float)>>(),
        Codec<std::function<void(Vector3)>>(),
        Codec<std::function<void(int, SceneObject*)>>(),
        Codec<std::function<std::string(int)>>(),
        Codec<std::function<std::shared_ptr<Sprite>(const std::string&)>>(),
        Codec<std::vector<Vector3>>(),
        Codec<std::vector<float>>(),
        Codec<std::vector<ParticleSystem*>>(),
        Codec<std::vector<Animation*>>(),
        Codec<TimeOfDaySky*>(),
        Codec<NavMeshAgent*>(),
        Codec<ui::RawImage*>(),
        Codec<RawImage*>(),
        Codec<halvor::OrinFramework::IEntityGroup*>(),
        Codec<Downloads::Event<halvor::OrinFramework::DownloadStartEventArgs>*>(),
        Codec<Downloads::Event<halvor::OrinFramework::DownloadUpdateEventArgs>*>(),
        Codec<Downloads::Event<halvor::OrinFramework::DownloadSuccessEventArgs>*>(),
        Codec<Downloads::Event<halvor::OrinFramework::DownloadFailureEventArgs>*>(),
        Codec<std::shared_ptr<NavMeshData>>(),
        Codec<std::shared_ptr<RenderTexture>>(),
        Codec<std::shared_ptr<Mesh>>(),
        Codec<std::vector<int>>(),
        Codec<std::vector<ui::Image*>>(),
        Codec<ui::Image*>(),
        Codec<halvor::PolygonImageEdge*>(),
        Codec<Delegate<void()>>(),
        Codec<Delegate<void(int)>>(),
        Codec<Delegate<void(const std::string&)>>(),
        Codec<Delegate<void(const std::string&, const std::string&)>>(),
        Codec<Delegate<void(std::shared_ptr<Texture>)>>(),
        Codec<ui::ScrollRect*>(),
        Codec<Delegate<void(int, Transform*)>>(),
        Codec<Delegate<void(ui::RectTransform*)>>(),
        Codec<Delegate<void(SceneObject*)>>(),
        Codec<Delegate<void(Collider*)>>(),
        Codec<Delegate<void(const Collision&)>>(),
        Codec<Delegate<void(SceneObject*, ui::PointerEventData*)>>(),
    };
    return codecs;
}

// A getter or setter of one table property.
class PropertyAccessor final : public Callable {
public:
    PropertyAccessor(const engine::ComponentProperty& property, const ValueCodec& codec, const TypeInfo* self,
                     ToComponent toComponent, bool setter)
        : property_(property), codec_(codec), self_(self), toComponent_(toComponent), setter_(setter) {}

    // The object itself is not counted: a setter takes the new value, a getter takes nothing.
    int Arity() const override { return setter_ ? 1 : 0; }
    // A getter has no argument to judge, so its score is constant; a setter fits as well as its
    // value converts.
    int Score(lua_State* L, int first) const override { return setter_ ? codec_.score(L, first) : 1; }
    int Call(lua_State* L, int first) const override {
        // Slot 1 holds the object, while first is the slot of the value a setter reads. A null
        // result becomes an argument error naming the class.
        void* object = ToObject(L, 1, self_);
        if (!object) throw ArgError(L, 1, self_->name);
        // The pointer must address the bound class itself, because toComponent_ casts it back to
        // that class before converting to Component. With several bases that conversion can shift
        // the address, so a direct cast from void* to Component would not do.
        engine::Component& component = *toComponent_(object);
        if (setter_) {
            property_.set(component, codec_.read(L, first));
            // The return value is the number of Lua results: none for a write, one for a read.
            return 0;
        }
        codec_.push(L, property_.get(component));
        return 1;
    }
    // Parameters come first, then results: a setter lists its value type and no result, a getter
    // the reverse.
    Types Describe() const override { return setter_ ? Types{{codec_.type}, {}} : Types{{}, {codec_.result}}; }

private:
    engine::ComponentProperty property_; // a copy: the table may describe its type again
    // Refers into the static map of Codecs(), so it stays valid however long the accessor lives in
    // a Lua state.
    const ValueCodec& codec_;
    const TypeInfo* self_;
    ToComponent toComponent_;
    bool setter_;
};

} // namespace

void AddComponentProperties(lua_State* L, const std::string& className, const std::type_info& type,
                            const TypeInfo* self, ToComponent toComponent) {
    const engine::ComponentType* component = engine::TypeTable::Find(type);
    // A component type the table does not know is no error; it simply gets no properties here.
    if (!component) return;
    PushInstanceMeta(L, self);
    // An absolute index, so it still names the metatable while other values are pushed above it.
    int meta = lua_gettop(L);
    for (const engine::ComponentProperty& p : component->ownProperties()) {
        // Skipped before the codec lookup, so a property not meant for scripts may have a value
        // type without a codec.
        if (!p.Has(engine::Scripted)) continue;
        auto codec = Codecs().find(std::type_index(*p.valueType));
        // A scripted property of an uncovered type stops the binding with an exception naming
        // property and class. Adding a Codec line for that type to Codecs() is what lets it
        // through.
        if (codec == Codecs().end())
            throw std::logic_error("no script conversion for property " + p.name + " of " + className);
        const std::string qualified = className + "." + p.name;
        SetAccessor(L, meta, "__getters", p.name.c_str(), qualified, className,
                    std::make_unique<PropertyAccessor>(p, codec->second, self, toComponent, false));
        // Both conditions count: a property flagged ReadOnly gets only a getter even if it has a
        // set function, and so does an unflagged one whose set is empty.
        if (!p.Has(engine::ReadOnly) && p.set)
            SetAccessor(L, meta, "__setters", p.name.c_str(), qualified, className,
                        std::make_unique<PropertyAccessor>(p, codec->second, self, toComponent, true));
    }
    // Removes the metatable pushed above, leaving the stack as the caller had it.
    lua_pop(L, 1);
}

} // namespace halvor::lua::detail
