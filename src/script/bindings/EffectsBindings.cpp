// Screen effects II as scripts see them: particles, legacy animation, the sky, lights, path finding,
// the held input and the debug lines under "Engine"; the shell's weather, sky, effect, lighting and
// scene helpers under their own names.
#include "engine/animation/Animation.h"
#include "engine/graphics/Gizmos.h"
#include "engine/scene/SceneObject.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/platform/Input.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/ParticleSystemRenderer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/TimeOfDaySky.h"
#include "render/ClickToMove1.h"
#include "render/EffectPlayer.h"
#include "render/GhostShadow.h"
#include "render/LightingHelpers.h"
#include "render/NavMeshDataBind.h"
#include "render/ParticleEffects.h"
#include "render/RenderToImage.h"
#include "render/SceneHelpers.h"
#include "render/TOD_RainAndShow.h"
#include "render/TOD_SkyMgr.h"
#include "render/TOD_SkyPresetCreation.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

using namespace engine;

// Each of Play, Stop and Clear is registered twice under one name, once without and once with the
// withChildren flag. A C++ default argument is not part of a function's type, so the short lambda
// is what lets a script leave the flag out and still get the engine's own default. Keep both
// overloads together when one changes.
void BindParticlesAndAnimation(lua_State* L) {
    lua::Class<ParticleSystem>(L, EngineName("ParticleSystem"))
        .Base<Behaviour>()
        .Method("Play", [](ParticleSystem& p) { p.Play(); })
        .Method("Play", [](ParticleSystem& p, bool withChildren) { p.Play(withChildren); })
        .Method("Stop", [](ParticleSystem& p) { p.Stop(); })
        .Method("Stop", [](ParticleSystem& p, bool withChildren) { p.Stop(withChildren); })
        .Method("Clear", [](ParticleSystem& p) { p.Clear(); })
        .Method("Clear", [](ParticleSystem& p, bool withChildren) { p.Clear(withChildren); });
    // Clips are bound with the animator; scripts make them for the legacy player.
    lua::Class<AnimationClip>(L, EngineName("AnimationClip")).Constructor<std::string, float, bool>();
    // Scripts make the clips with the AnimationClip constructor registered just above, while the
    // clip's name, length and isLooping come from BindContacts under the same script name. Play
    // without a name and Play with one are separate overloads, and both hand the engine's result
    // back to the script.
    lua::Class<Animation>(L, EngineName("Animation"))
        .Base<Behaviour>()
        .Method("AddClip", &Animation::AddClip)
        .Method("Play", [](Animation& a) { return a.Play(); })
        .Method("Play", [](Animation& a, const std::string& name) { return a.Play(name); })
        .Method("Stop", &Animation::Stop)
        .Method("IsPlaying", &Animation::IsPlaying);
    lua::Class<ParticleSystemRenderer>(L, EngineName("ParticleSystemRenderer")).Base<Behaviour>();
}

// Runs before BindGhosts because Renderer is registered here and SkinnedMeshRenderer there names
// it as its base. Behaviour itself comes from BindScene, which RegisterBindings reaches earlier
// through BindEngine.
void BindSkyAndLights(lua_State* L) {
    // The one constructor takes no arguments, so a script makes a key and then sets time, value
    // and the two tangents through the fields.
    lua::Class<Keyframe>(L, EngineName("Keyframe"))
        .Constructor<>()
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // With no constructor bound, the static instance getter is the way in from this class. It has
    // no setter, so scripts cannot replace the sky.
    lua::Class<TimeOfDaySky>(L, EngineName("TimeOfDaySky"))
        .Base<Behaviour>()
        .StaticProperty("instance", &TimeOfDaySky::instance);
    lua::Class<Light>(L, EngineName("Light")).Base<Behaviour>();
    lua::Class<Renderer>(L, EngineName("Renderer")).Base<Behaviour>();
    // Names Renderer rather than Behaviour as its base, so the line above has to stay ahead of
    // this one. Members later added to Renderer are then inherited here too.
    lua::Class<MeshRenderer>(L, EngineName("MeshRenderer")).Base<Renderer>();
    // StaticField is given the address of the variable itself, so there is no getter or setter in
    // between, unlike the count below, which is worked out by a function.
    lua::StaticClass(L, EngineName("RenderSettings")).StaticField("ambientLight", &RenderSettings::ambientLight);
    lua::StaticClass(L, EngineName("LightmapSettings")).StaticProperty("count", [] {
        // Only the number of lightmaps is exposed, not the list. It is taken afresh at each read,
        // and the unsigned size is cast to int to give scripts a plain integer.
        return static_cast<int>(LightmapSettings::lightmaps().size());
    });
}

void BindNavigationAndInput(lua_State* L) {
    // A rectangle on the ground plane: it has x and z but no y. Scripts pass one as the walkable
    // area and a list of them as obstacles to NavMeshData.Build below.
    lua::Class<NavRect>(L, EngineName("NavRect"))
        .Constructor<>()
        .Constructor<float, float, float, float>()
        .Field("x", &NavRect::x)
        .Field("z", &NavRect::z)
        .Field("width", &NavRect::width)
        .Field("depth", &NavRect::depth);
    lua::Class<NavMeshData>(L, EngineName("NavMeshData"))
        .StaticMethod("Build", [](NavRect walkable, std::vector<NavRect> obstacles, float agentRadius) {
            // The settings struct is filled here so that scripts need not know it. Only the three
            // members assigned below come from the script; anything else in NavMeshBuildSettings
            // keeps its default.
            NavMeshBuildSettings s;
            s.walkable = walkable;
            // The vector was received by value and belongs to this lambda, so it can be moved into
            // the settings instead of being copied a second time.
            s.obstacles = std::move(obstacles);
            s.agentRadius = agentRadius;
            return NavMeshData::Build(s);
        });
    // The corners of the walk, or nil when none joins the two points.
    lua::StaticClass(L, EngineName("NavMesh"))
        .StaticMethod("CalculatePath",
                      [](Vector3 from, Vector3 to) -> std::optional<std::vector<Vector3>> {
                          // CalculatePath reports its status as the return value and writes the
                          // corners through this argument. The lambda folds the two into a single
                          // result for Lua.
                          std::vector<Vector3> corners;
                          // Anything other than PathComplete becomes nil, even if corners have
                          // already been written. A script that gets a list can therefore take it
                          // as a whole walk and needs to test only for nil.
                          if (NavMesh::CalculatePath(from, to, corners) != NavMeshPathStatus::PathComplete)
                              return std::nullopt;
                          return corners;
                      })
        .StaticProperty("instanceCount", [] { return static_cast<int>(NavMesh::InstanceCount()); });
    lua::Class<NavMeshAgent>(L, EngineName("NavMeshAgent"))
        .Base<Behaviour>()
        .Method("SetDestination", &NavMeshAgent::SetDestination)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
    // Only these three keys have script names. A script that needs another key gets nil for it
    // until a Value line is added here.
    lua::Enum<KeyCode>(L, EngineName("KeyCode"))
        .Value("Escape", KeyCode::Escape)
        .Value("A", KeyCode::A)
        .Value("D", KeyCode::D);
    // Scripts can feed input as well as read it: PressKey and SetAxis sit beside GetKeyDown and
    // GetAxis. These are static functions on shared state, so what a script sets is not private to
    // that script.
    lua::StaticClass(L, EngineName("Input"))
        .StaticMethod("GetKeyDown", &Input::GetKeyDown)
        .StaticMethod("PressKey", &Input::PressKey)
        .StaticMethod("GetAxis", &Input::GetAxis)
        .StaticMethod("SetAxis", &Input::SetAxis)
        .StaticProperty("anyKey", &Input::anyKey)
        .StaticMethod("ResetInputAxes", &Input::ResetInputAxes);
    // color and debugView are plain static variables, wrapped in getter and setter lambdas to look
    // like properties. They are shared with the C++ side, so a script that changes the colour
    // should put it back if later lines depend on it. lineCount is the current size of the line
    // list and has no setter.
    lua::StaticClass(L, EngineName("Gizmos"))
        .StaticProperty(
            "color", [] { return Gizmos::color; }, [](Color c) { Gizmos::color = c; })
        .StaticProperty(
            "debugView", [] { return Gizmos::debugView; }, [](bool on) { Gizmos::debugView = on; })
        .StaticProperty("lineCount", [] { return static_cast<int>(Gizmos::lines().size()); })
        .StaticMethod("DrawLine", &Gizmos::DrawLine)
        .StaticMethod("DrawWireSphere", &Gizmos::DrawWireSphere)
        .StaticMethod("Clear", &Gizmos::Clear);
}

// These classes are registered under bare names, without EngineName, so scripts write TOD_SkyMgr
// and not Engine.TOD_SkyMgr. Renaming one here breaks the scripts that use it.
void BindWeatherAndEffects(lua_State* L) {
    lua::Class<TOD_RainAndShow>(L, "TOD_RainAndShow")
        .Base<Behaviour>()
        .Method("Play", &TOD_RainAndShow::Play)
        .Method("Stop", &TOD_RainAndShow::Stop);
    lua::Class<TOD_SkyMgr>(L, "TOD_SkyMgr")
        .Base<Behaviour>()
        .Method("SetCurHour", &TOD_SkyMgr::SetCurHour)
        .Method("GetCurHour", &TOD_SkyMgr::GetCurHour);
    using P = TOD_SkyPresetCreation;
    // A static class, so its functions are called without an object. CreateKey has a two-number
    // and a four-number form, told apart by the argument count: (v, t) leaves the tangents to C++,
    // while (v, t, in, out) passes them on. Three numbers match neither.
    lua::StaticClass(L, "TOD_SkyPresetCreation")
        .StaticMethod("CreateGradient", &P::CreateGradient)
        .StaticMethod("GetColor", &P::GetColor)
        .StaticMethod("CreateKey", [](float v, float t) { return P::CreateKey(v, t); })
        .StaticMethod("CreateKey", [](float v, float t, float in, float out) { return P::CreateKey(v, t, in, out); });
    // Show can be called with or without an end handler. The handler arrives by value and is moved
    // into the player, so this lambda keeps no copy of it.
    lua::Class<EffectPlayer>(L, "EffectPlayer")
        .Base<Behaviour>()
        .Method("Show", [](EffectPlayer& e) { e.Show(); })
        .Method("Show", [](EffectPlayer& e, EffectPlayer::ShowEnd end) { e.Show(std::move(end)); })
        .Method("StopEffect", &EffectPlayer::StopEffect);
    // This class and the three after it add no members of their own. Registering them with a base
    // gives scripts a typed object that carries whatever Behaviour and Component offer.
    lua::Class<PlayParticleOnEnableAndDisable>(L, "PlayParticleOnEnableAndDisable").Base<Behaviour>();
    lua::Class<ParticleDelay>(L, "ParticleDelay").Base<Behaviour>();
    lua::Class<ParticleDisplay>(L, "ParticleDisplay").Base<Behaviour>();
    lua::Class<EffectTime>(L, "EffectTime").Base<Behaviour>();
}

void BindGhosts(lua_State* L) {
    // Bones are zero-based in boneOfVertex, as the triangles are.
    lua::Class<SkinnedMeshRenderer>(L, EngineName("SkinnedMeshRenderer")).Base<Renderer>();
    lua::Class<GhostItem>(L, "GhostItem").Base<Behaviour>();
    // ghostCount is a static variable read through a lambda, so scripts see its value at the
    // moment of reading and, with no setter given, cannot assign it.
    lua::Class<GhostShadow>(L, "GhostShadow")
        .Base<Behaviour>()
        .StaticProperty("ghostCount", [] { return GhostShadow::ghostCount; })
        .Method("InitGhost", &GhostShadow::InitGhost)
        .Method("SetEnable", &GhostShadow::SetEnable)
        .Method("ShowGhostItem", &GhostShadow::ShowGhostItem);
}

// Nearly all of these are names with a base and nothing more, so their behaviour is driven from
// C++. To let scripts call into one, add its methods to the line here.
void BindLightingAndScene(lua_State* L) {
    lua::Class<PointLightControl>(L, "PointLightControl").Base<Behaviour>();
    lua::Class<PointLightEffectControl>(L, "PointLightEffectControl").Base<Behaviour>();
    lua::Class<PrefabLightmapUtil>(L, "PrefabLightmapUtil").Base<Behaviour>();
    lua::Class<DeleteLight>(L, "DeleteLight").Base<Behaviour>();
    lua::Class<PhysicsObject>(L, "PhysicsObject").Base<Behaviour>();
    lua::Class<PhysicsScene>(L, "PhysicsScene").Base<Behaviour>();
    lua::StaticClass(L, "GizmosUtils").StaticMethod("DrawRect", &GizmosUtils::DrawRect);
    lua::Class<RectGizoms>(L, "RectGizoms").Base<Behaviour>();
    lua::Class<SphereGizmos>(L, "SphereGizmos").Base<Behaviour>();
    lua::Class<NavMeshDataBind>(L, "NavMeshDataBind").Base<Behaviour>();
    lua::Class<ClickToMove1>(L, "ClickToMove1").Base<Behaviour>();
    lua::Class<RenderToImage>(L, "RenderToImage").Base<Behaviour>();
    lua::StaticClass(L, "GameObjCreater")
        .StaticMethod("CreateGameObjWithParent", &GameObjCreater::CreateGameObjWithParent);
}

} // namespace

// BindSkyAndLights must stay ahead of BindGhosts, which derives from Renderer. The whole function
// relies on BindEngine having registered Behaviour first, an order that RegisterBindings keeps.
void BindEffects(lua_State* L) {
    BindParticlesAndAnimation(L);
    BindSkyAndLights(L);
    BindNavigationAndInput(L);
    BindWeatherAndEffects(L);
    BindLightingAndScene(L);
    BindGhosts(L);
}

} // namespace halvor
