/*
 * Describes the render components to the engine's type table, each under a name with the members
 * offered for it. Field entries bind data members directly, while read-only properties go through
 * an accessor, a member or a small lambda. Three functions split the list by theme, and
 * RegisterAll runs them behind the table's once guard. The name strings are the lookup keys, so
 * renaming a C++ member does not rename its entry.
 */
#include "render/RenderComponents.h"

#include "engine/scene/ComponentType.h"
#include "render/ClickToMove1.h"
#include "render/CloudMask.h"
#include "render/EffectPlayer.h"
#include "render/FeatureManager.h"
#include "render/GhostShadow.h"
#include "render/GrassMeshDraw.h"
#include "render/LightingHelpers.h"
#include "render/MaterialsHelper.h"
#include "render/NavMeshDataBind.h"
#include "render/ParticleEffects.h"
#include "render/RenderToImage.h"
#include "render/SceneHelpers.h"
#include "render/TOD_RainAndShow.h"
#include "render/TOD_SkyMgr.h"
#include "render/WorldFog.h"
#include "render/Zoom.h"

namespace halvor {
namespace {

using engine::Scripted;
using engine::TypeTable;
// Shared by all the registrations below except GhostItem, which has no Scripts call.
constexpr auto Add = engine::ScriptAccess::Add;

// The fog, materials, grass, renderer features and screen passes.
void RegisterScreenEffects() {
    // The entry names differ from the accessors behind them: m_Path reads path(), m_Alpha reads
    // alpha() and m_Bool reads fading().
    TypeTable::Register<WorldFog>("WorldFog")
        .Scripts(Add)
        .ReadOnlyProperty("m_Path", &WorldFog::path)
        .ReadOnlyProperty("texture", &WorldFog::texture)
        .ReadOnlyProperty("m_Alpha", &WorldFog::alpha)
        .ReadOnlyProperty("m_Bool", &WorldFog::fading);
    // The list is what UnLoadMaterials uses to give loads back, so it is offered read-only. It
    // grows as loads arrive and holds names without the folder.
    TypeTable::Register<MaterialsHelper>("MaterialsHelper")
        .Scripts(Add)
        .ReadOnlyProperty("m_loadedMats", &MaterialsHelper::m_loadedMats);
    // The count is worked out from the matrices at each read, so there is no stored number to keep
    // in step.
    TypeTable::Register<GrassMeshDraw>("GrassMeshDraw")
        .Scripts(Add)
        .ReadOnlyProperty("count", [](const GrassMeshDraw& g) { return static_cast<int>(g.matrices.size()); });
    TypeTable::Register<FeatureManager>("FeatureManager")
        .Scripts(Add)
        .Field("rendererData", &FeatureManager::rendererData, Scripted);
    TypeTable::Register<Zoom>("Zoom")
        .Scripts(Add)
        .Field("zoomFactor", &Zoom::zoomFactor, Scripted)
        .Field("size", &Zoom::size, Scripted)
        .Field("edgeFactor", &Zoom::edgeFactor, Scripted)
        .Field("pos", &Zoom::pos, Scripted);
    // Here isChange is a plain field, unlike the entry of the same name on TOD_RainAndShow, which
    // is read-only.
    TypeTable::Register<CloudMask>("CloudMask")
        .Scripts(Add)
        .Field("scale", &CloudMask::scale, Scripted)
        .Field("texWidth", &CloudMask::texWidth, Scripted)
        .Field("texHeight", &CloudMask::texHeight, Scripted)
        .Field("isChange", &CloudMask::isChange, Scripted)
        .Field("maskTex", &CloudMask::maskTex, Scripted);
}

// Weather, the sky manager, effect playback, particle helpers and afterimages.
void RegisterWeatherAndEffects() {
    // Emissions and Pars are matched by index, so Emissions needs at least as many entries as
    // Pars. OnCreate refills both, replacing earlier values. Changing Enabled does not touch the
    // rates at once: OnFrame notices the difference and starts the fade.
    TypeTable::Register<TOD_RainAndShow>("TOD_RainAndShow")
        .Scripts(Add)
        .Field("Enabled", &TOD_RainAndShow::Enabled, Scripted)
        .Field("FadeTime", &TOD_RainAndShow::FadeTime, Scripted)
        .Field("Emissions", &TOD_RainAndShow::Emissions, Scripted)
        .Field("Pars", &TOD_RainAndShow::Pars, Scripted)
        .ReadOnlyProperty("CurTime", &TOD_RainAndShow::CurTime)
        .ReadOnlyProperty("isChange", &TOD_RainAndShow::isChange)
        .ReadOnlyProperty("isStop", &TOD_RainAndShow::isStop);
    TypeTable::Register<TOD_SkyMgr>("TOD_SkyMgr").Scripts(Add).Field("sky", &TOD_SkyMgr::sky, Scripted);
    TypeTable::Register<EffectPlayer>("EffectPlayer")
        .Scripts(Add)
        .Field("Duration", &EffectPlayer::Duration, Scripted)
        .Field("ParticleList", &EffectPlayer::ParticleList, Scripted)
        .Field("AnimationList", &EffectPlayer::AnimationList, Scripted);
    // OnEnable reads delay and disableTime when it starts the timers, so a change made during a
    // run counts from the next enable. The destory flag is read when the run ends, so it can still
    // be changed midway.
    TypeTable::Register<PlayParticleOnEnableAndDisable>("PlayParticleOnEnableAndDisable")
        .Scripts(Add)
        .Field("delay", &PlayParticleOnEnableAndDisable::delay, Scripted)
        .Field("disableTime", &PlayParticleOnEnableAndDisable::disableTime, Scripted)
        .Field("destory", &PlayParticleOnEnableAndDisable::destory, Scripted);
    // Set works as a trigger: the next frame applies ChangeDelayTime and clears it, so
    // ChangeDelayTime has to be in place by then.
    TypeTable::Register<ParticleDelay>("ParticleDelay")
        .Scripts(Add)
        .Field("ChangeDelayTime", &ParticleDelay::ChangeDelayTime, Scripted)
        .Field("Set", &ParticleDelay::Set, Scripted);
    TypeTable::Register<ParticleDisplay>("ParticleDisplay").Scripts(Add);
    // The key is spelt "Duation", exactly as the member is; a lookup has to use the same spelling.
    TypeTable::Register<EffectTime>("EffectTime").Scripts(Add).Field("Duation", &EffectTime::Duation, Scripted);
    // The ghosts a shadow leaves are its own: scripts do not look them up by name, copies leave them out.
    TypeTable::Register<GhostItem>("GhostItem")
        .Factory(nullptr)
        .Field("duration", &GhostItem::duration, Scripted)
        .Field("delayTime", &GhostItem::delayTime, Scripted)
        .Field("deleteTime", &GhostItem::deleteTime, Scripted)
        .Field("isEnd", &GhostItem::isEnd, Scripted)
        .Field("startA", &GhostItem::startA, Scripted);
    // The first six entries are fields bound to the members themselves. The last three are running
    // state, read through lambdas that return the current value and offer no way to set it.
    TypeTable::Register<GhostShadow>("GhostShadow")
        .Scripts(Add)
        .Field("duration", &GhostShadow::duration, Scripted)
        .Field("delay", &GhostShadow::delay, Scripted)
        .Field("interval", &GhostShadow::interval, Scripted)
        .Field("intervalDis", &GhostShadow::intervalDis, Scripted)
        .Field("color", &GhostShadow::color, Scripted)
        .Field("pow", &GhostShadow::pow, Scripted)
        .ReadOnlyProperty("enable", [](const GhostShadow& g) { return g.enable; })
        .ReadOnlyProperty("isAllEnd", [](const GhostShadow& g) { return g.isAllEnd; })
        .ReadOnlyProperty("curGhostIdx", [](const GhostShadow& g) { return g.curGhostIdx; });
}

// Lighting and the scene helpers: physics, gizmos, navigation, click-to-move, render-to-image.
void RegisterLightingAndScene() {
    // In this component lightsIntensity is a single number; in PointLightEffectControl the entry
    // of the same name is a colour.
    TypeTable::Register<PointLightControl>("PointLightControl")
        .Scripts(Add)
        .Field("lightsIntensity", &PointLightControl::lightsIntensity, Scripted)
        .Field("curSunVisibility", &PointLightControl::curSunVisibility, Scripted);
    TypeTable::Register<PointLightEffectControl>("PointLightEffectControl")
        .Scripts(Add)
        .Field("lightsIntensity", &PointLightEffectControl::lightsIntensity, Scripted)
        .Field("curSunVisibility", &PointLightEffectControl::curSunVisibility, Scripted);
    // No members are listed, so the renderer records and lightmaps have to be filled in from C++.
    TypeTable::Register<PrefabLightmapUtil>("PrefabLightmapUtil").Scripts(Add);
    // The elapsed time is private and the 3 second limit is fixed, so there is nothing to offer
    // here.
    TypeTable::Register<DeleteLight>("DeleteLight").Scripts(Add);
    // Xmin and Ymin are computed from the object's position and the rectangle's size, so they have
    // no storage to write to. Moving the object or changing RectWidth or RectHeight changes them.
    TypeTable::Register<PhysicsObject>("PhysicsObject")
        .Scripts(Add)
        .Field("RectWidth", &PhysicsObject::RectWidth, Scripted)
        .Field("RectHeight", &PhysicsObject::RectHeight, Scripted)
        .Field("Static", &PhysicsObject::Static, Scripted)
        .Field("Obstacle", &PhysicsObject::Obstacle, Scripted)
        .Field("PathBlock", &PhysicsObject::PathBlock, Scripted)
        .ReadOnlyProperty("Xmin", &PhysicsObject::Xmin)
        .ReadOnlyProperty("Ymin", &PhysicsObject::Ymin);
    TypeTable::Register<PhysicsScene>("PhysicsScene")
        .Scripts(Add)
        .Field("RectWidth", &PhysicsScene::RectWidth, Scripted)
        .Field("RectHeight", &PhysicsScene::RectHeight, Scripted)
        .ReadOnlyProperty("Xmin", &PhysicsScene::Xmin)
        .ReadOnlyProperty("Ymin", &PhysicsScene::Ymin);
    // Width and Height do more than size the outline: drawing it also writes them into the
    // object's local scale.
    TypeTable::Register<RectGizoms>("RectGizoms")
        .Scripts(Add)
        .Field("DrawColor", &RectGizoms::DrawColor, Scripted)
        .Field("Width", &RectGizoms::Width, Scripted)
        .Field("Height", &RectGizoms::Height, Scripted);
    TypeTable::Register<SphereGizmos>("SphereGizmos")
        .Scripts(Add)
        .Field("DrawColor", &SphereGizmos::DrawColor, Scripted)
        .Field("Center", &SphereGizmos::Center, Scripted)
        .Field("Radius", &SphereGizmos::Radius, Scripted);
    // The data is read on the component's first run, so it has to be assigned before then.
    TypeTable::Register<NavMeshDataBind>("NavMeshDataBind")
        .Scripts(Add)
        .Field("m_NavMeshData", &NavMeshDataBind::m_NavMeshData, Scripted);
    TypeTable::Register<ClickToMove1>("ClickToMove1")
        .Scripts(Add)
        .Field("speed", &ClickToMove1::speed, Scripted)
        .Field("angularSpeed", &ClickToMove1::angularSpeed, Scripted)
        .ReadOnlyProperty("agent", &ClickToMove1::agent);
    // The first run reads the image, camera and size, then stores its own target in renderTexture,
    // replacing a value put there earlier. A later change of size does not reach the camera.
    TypeTable::Register<RenderToImage>("RenderToImage")
        .Scripts(Add)
        .Field("renderImage", &RenderToImage::renderImage, Scripted)
        .Field("renderCamera", &RenderToImage::renderCamera, Scripted)
        .Field("size", &RenderToImage::size, Scripted)
        .Field("renderTexture", &RenderToImage::renderTexture, Scripted);
}

// A component added in a new group function is registered only if that function is also called
// here.
void RegisterAll() {
    RegisterScreenEffects();
    RegisterWeatherAndEffects();
    RegisterLightingAndScene();
}

} // namespace

// The functions above sit in an unnamed namespace, so other source files can reach them only
// through this guarded call.
void RegisterRenderComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor
