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

void RegisterAll() {
    using engine::Scripted;
    using engine::TypeTable;
    constexpr auto Add = engine::ScriptAccess::Add;
    TypeTable::Register<WorldFog>("WorldFog")
        .Scripts(Add)
        .ReadOnlyProperty("m_Path", &WorldFog::path)
        .ReadOnlyProperty("texture", &WorldFog::texture)
        .ReadOnlyProperty("m_Alpha", &WorldFog::alpha)
        .ReadOnlyProperty("m_Bool", &WorldFog::fading);
    TypeTable::Register<MaterialsHelper>("MaterialsHelper").Scripts(Add);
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
    TypeTable::Register<CloudMask>("CloudMask")
        .Scripts(Add)
        .Field("scale", &CloudMask::scale, Scripted)
        .Field("texWidth", &CloudMask::texWidth, Scripted)
        .Field("texHeight", &CloudMask::texHeight, Scripted)
        .Field("isChange", &CloudMask::isChange, Scripted)
        .Field("maskTex", &CloudMask::maskTex, Scripted);
    TypeTable::Register<TOD_RainAndShow>("TOD_RainAndShow").Scripts(Add);
    TypeTable::Register<TOD_SkyMgr>("TOD_SkyMgr").Scripts(Add);
    TypeTable::Register<EffectPlayer>("EffectPlayer").Scripts(Add);
    TypeTable::Register<PlayParticleOnEnableAndDisable>("PlayParticleOnEnableAndDisable").Scripts(Add);
    TypeTable::Register<ParticleDelay>("ParticleDelay").Scripts(Add);
    TypeTable::Register<ParticleDisplay>("ParticleDisplay").Scripts(Add);
    TypeTable::Register<EffectTime>("EffectTime").Scripts(Add);
    TypeTable::Register<GhostShadow>("GhostShadow").Scripts(Add);
    TypeTable::Register<PointLightControl>("PointLightControl").Scripts(Add);
    TypeTable::Register<PointLightEffectControl>("PointLightEffectControl").Scripts(Add);
    TypeTable::Register<PrefabLightmapUtil>("PrefabLightmapUtil").Scripts(Add);
    TypeTable::Register<DeleteLight>("DeleteLight").Scripts(Add);
    TypeTable::Register<PhysicsObject>("PhysicsObject").Scripts(Add);
    TypeTable::Register<PhysicsScene>("PhysicsScene").Scripts(Add);
    TypeTable::Register<RectGizoms>("RectGizoms").Scripts(Add);
    TypeTable::Register<SphereGizmos>("SphereGizmos").Scripts(Add);
    TypeTable::Register<NavMeshDataBind>("NavMeshDataBind").Scripts(Add);
    TypeTable::Register<ClickToMove1>("ClickToMove1").Scripts(Add);
    TypeTable::Register<RenderToImage>("RenderToImage").Scripts(Add);
}

} // namespace

void RegisterRenderComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor
