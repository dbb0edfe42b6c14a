// The script host: scripts can create and drive a LuaMgr; the scene callback adapters they put on
// scene objects.
#include "engine/scene/SceneObject.h"
#include "engine/scene/ComponentType.h"
#include "script/LuaLooper.h"
#include "script/LuaMgr.h"
#include "script/adapters/AnimaClipAsset.h"
#include "script/adapters/AnimaEventView.h"
#include "script/adapters/AnimaStateListener.h"
#include "script/adapters/AnimatorUtils.h"
#include "script/adapters/MonoColliderStayView.h"
#include "script/adapters/MonoColliderView.h"
#include "script/adapters/MonoDelegateView.h"
#include "script/adapters/MonoGameObjectGot.h"
#include "script/adapters/MonoTriggerStayView.h"
#include "script/adapters/MonoTriggerView.h"
#include "script/LuaValueInfo.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {

namespace {

// Makes the adapter types known to one Lua state. The callback members, such as OnEnterAction, are
// not listed here: they are described in the type table by RegisterComponents, so a new adapter
// needs an entry in both functions.
void BindAdapters(lua_State* L) {
    lua::Class<MonoDelegateView>(L, "MonoDelegateView").Base<engine::Behaviour>();
    lua::Class<MonoTriggerView>(L, "MonoTriggerView").Base<engine::Behaviour>();
    lua::Class<MonoTriggerStayView>(L, "MonoTriggerStayView").Base<engine::Behaviour>();
    lua::Class<MonoColliderView>(L, "MonoColliderView").Base<engine::Behaviour>();
    lua::Class<MonoColliderStayView>(L, "MonoColliderStayView").Base<engine::Behaviour>();
    lua::Class<AnimaEventView>(L, "AnimaEventView").Base<engine::Behaviour>();
    // Its base is Component and not Behaviour, unlike the view adapters above. GetAllGameObjects
    // goes through a lambda whose deduced return type drops any reference, so what is handed on is
    // a value and not a reference into the component.
    lua::Class<MonoGameObjectGot>(L, "MonoGameObjectGot")
        .Base<engine::Component>()
        .Method("GetByIndex", &MonoGameObjectGot::GetByIndex)
        .Method("GetAllGameObjects", [](MonoGameObjectGot& g) { return g.GetAllGameObjects(); })
        .Method("GetAllGameObjectArray", &MonoGameObjectGot::GetAllGameObjectArray);
    lua::Class<AnimaStateListener>(L, "AnimaStateListener").Field("StateName", &AnimaStateListener::StateName);
    lua::Class<AnimaClipAsset>(L, "AnimaClipAsset");
    lua::StaticClass(L, "AnimatorUtils")
        .StaticMethod("SetAnimatorOverrideController", &AnimatorUtils::SetAnimatorOverrideController);
}

// Describes the components to the engine's type table, each under the same name that its Lua class
// has. This data belongs to no Lua state, which is why the function takes none and is run through
// TypeTable::Once.
void RegisterComponents() {
    using engine::TypeTable;
    // A short name for the access value that every registration below passes to Scripts.
    constexpr auto Add = engine::ScriptAccess::Add;
    using engine::Scripted;
    // The adapters' callbacks and objects are the scripts' own: copies start without them.
    TypeTable::Register<MonoDelegateView>("MonoDelegateView")
        .Scripts(Add)
        .Field("OnAwakeAction", &MonoDelegateView::OnAwakeAction, Scripted)
        .Field("OnStartAction", &MonoDelegateView::OnStartAction, Scripted)
        .Field("OnEnableAction", &MonoDelegateView::OnEnableAction, Scripted)
        .Field("OnDisableAction", &MonoDelegateView::OnDisableAction, Scripted)
        .Field("OnDestroyAction", &MonoDelegateView::OnDestroyAction, Scripted);
    TypeTable::Register<MonoTriggerView>("MonoTriggerView")
        .Scripts(Add)
        .Field("OnEnterAction", &MonoTriggerView::OnEnterAction, Scripted)
        .Field("OnExitAction", &MonoTriggerView::OnExitAction, Scripted);
    TypeTable::Register<MonoTriggerStayView>("MonoTriggerStayView")
        .Scripts(Add)
        .Field("OnStayAction", &MonoTriggerStayView::OnStayAction, Scripted);
    TypeTable::Register<MonoColliderView>("MonoColliderView")
        .Scripts(Add)
        .Field("OnEnterAction", &MonoColliderView::OnEnterAction, Scripted)
        .Field("OnExitAction", &MonoColliderView::OnExitAction, Scripted);
    TypeTable::Register<MonoColliderStayView>("MonoColliderStayView")
        .Scripts(Add)
        .Field("OnStayAction", &MonoColliderStayView::OnStayAction, Scripted);
    TypeTable::Register<AnimaEventView>("AnimaEventView")
        .Scripts(Add)
        .Field("OnAnimaStartAction", &AnimaEventView::OnAnimaStartAction, Scripted)
        .Field("OnAnimaEndAction", &AnimaEventView::OnAnimaEndAction, Scripted)
        .Field("OnEnterAnimaAction", &AnimaEventView::OnEnterAnimaAction, Scripted)
        .Field("OnExitAnimaAction", &AnimaEventView::OnExitAnimaAction, Scripted)
        .Field("OnAnimaTriggerAction", &AnimaEventView::OnAnimaTriggerAction, Scripted);
    // The object list is marked like the callbacks, so a copied component starts with an empty
    // list and does not point at the objects of its source.
    TypeTable::Register<MonoGameObjectGot>("MonoGameObjectGot")
        .Scripts(Add)
        .Field("GameObjects", &MonoGameObjectGot::GameObjects, Scripted);
    // Registered without fields: the table entry gives scripts the access and nothing more.
    TypeTable::Register<LuaBehaviour>("LuaBehaviour").Scripts(Add);
}

} // namespace

// Fills the engine's type table, then binds the host classes and the adapters to the given state.
// Since scripts can create a LuaMgr of their own, this may run for more than one state.
// CallFunction is bound raw because its argument table holds values of mixed types, which it sorts
// by hand.
void BindScriptHost(lua_State* L) {
    // The class bindings below are made anew for each state, but the type table is shared, so the
    // registration must not be repeated on a later call.
    engine::TypeTable::Once(RegisterComponents);
    lua::Class<LuaMgr>(L, "LuaMgr")
        .Constructor<>()
        .Method("StartScriptEngine", &LuaMgr::StartScriptEngine)
        .Method("StartTestScriptEngine", &LuaMgr::StartTestScriptEngine)
        .Method("ChangeLuaSearchPath", &LuaMgr::ChangeLuaSearchPath)
        .Method("StopScriptEngine", &LuaMgr::StopScriptEngine)
        .Method("DoFile", &LuaMgr::DoFile)
        .RawMethod("CallFunction",
                   [](lua_State* state) -> int {
                       // mgr:CallFunction(name, {args...}): the arguments as they are, for the called state.
                       LuaMgr& mgr = lua::Stack<LuaMgr>::Get(state, 1);
                       // Raises a Lua error when the name is missing or is neither a string nor a
                       // number. The check comes before name and args are built, so an error
                       // leaves none of these two objects behind.
                       std::string name = luaL_checkstring(state, 2);
                       std::vector<LuaMgr::Arg> args;
                       // The table is optional: with anything else in its place, or nothing, args
                       // stays empty and the function is called without arguments.
                       if (lua_istable(state, 3)) {
                           // The length ends at a value that is not nil, so trailing nils are not
                           // counted: {5, nil} passes one argument.
                           int n = static_cast<int>(lua_objlen(state, 3));
                           for (int i = 1; i <= n; ++i) {
                               lua_rawgeti(state, 3, i);
                               // Goes by the value's actual type, not by what it could convert to,
                               // so the string "5" stays a string and the number 5 stays a number.
                               switch (lua_type(state, -1)) {
                               // Comparing with 0 gives a real bool; lua_toboolean returns an int,
                               // which would not select the boolean alternative.
                               case LUA_TBOOLEAN: args.emplace_back(lua_toboolean(state, -1) != 0); break;
                               case LUA_TNUMBER: args.emplace_back(lua_tonumber(state, -1)); break;
                               case LUA_TSTRING: {
                                   std::size_t length = 0;
                                   // The pointer belongs to Lua and is only sure to hold while the
                                   // value is on the stack, so the text is copied before the pop
                                   // below.
                                   const char* text = lua_tolstring(state, -1, &length);
                                   args.emplace_back(std::string(text, length)); // NUL bytes included
                                   break;
                               }
                               // A nil between other values still takes its place, which keeps the
                               // later arguments in their positions.
                               case LUA_TNIL: args.emplace_back(nullptr); break;
                               // Tables, functions, userdata and the like are held by reference,
                               // not copied, and the reference is taken while the value is still
                               // on the stack.
                               default: args.emplace_back(lua::Ref(state, -1)); break;
                               }
                               // Removes the value pushed by lua_rawgeti in every case, so the
                               // stack keeps its height however long the table is.
                               lua_pop(state, 1);
                           }
                       }
                       mgr.CallFunction(name, args);
                       // Nothing is returned to the script: results of the called function do not
                       // come back this way.
                       return 0;
                   })
        .Method("Reload", &LuaMgr::Reload)
        .Method("Destroy", &LuaMgr::Destroy)
        .Method("AttachProfiler", &LuaMgr::AttachProfiler)
        .Method("DetachProfiler", &LuaMgr::DetachProfiler);
    lua::Class<LuaBehaviour>(L, "LuaBehaviour").Base<engine::Behaviour>();
    lua::Class<LuaValueInfo>(L, "LuaValueInfo")
        .ReadOnlyField("TypeName", &LuaValueInfo::TypeName)
        .ReadOnlyField("Count", &LuaValueInfo::Count)
        .ReadOnlyField("Text", &LuaValueInfo::Text)
        .RawStaticMethod("Of", [](lua_State* state) -> int {
            // Refuses a call without arguments but accepts an explicit nil, so
            // LuaValueInfo.Of(nil) works and LuaValueInfo.Of() is an error.
            luaL_checkany(state, 1);
            lua::PushValue<LuaValueInfo>(state, LuaValueInfo::Of(state, 1));
            return 1;
        });
    BindAdapters(L);
}

} // namespace halvor
