// Rendering as scripts see it: materials, shaders, sprite renderers, render textures, camera targets
// and the render pipeline under "Engine"; the shell's capture helpers, world fog, cloud mask, renderer
// features, zoom lens and the diagnostics overlays under their own names.
#include "engine/scene/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/resources/Material.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Shader.h"
#include "diagnostics/DebugFloatWindow.h"
#include "diagnostics/FpsDisplay.h"
#include "diagnostics/Jietu.h"
#include "diagnostics/LogView.h"
#include "diagnostics/ResourceCheck.h"
#include "engine/graphics/Volume.h"
#include "render/CameraUtil.h"
#include "render/CloudMask.h"
#include "render/FeatureManager.h"
#include "render/GrassMeshDraw.h"
#include "render/MaterialsHelper.h"
#include "render/Zoom.h"
#include "render/EffectShaders.h"
#include "render/WorldFog.h"
#include "script/binding/Class.h"
#include "script/binding/NilAsEmpty.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

using namespace engine;

// Hands a picture's bytes to scripts as one string. It is built from the iterator range, not from
// a C pointer, so zero bytes inside the picture stay and the length is exact; an empty vector
// gives an empty string.
std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }
// Turns the delegate made from a script function into the callback type that the capture routines
// take. The lambda holds its own copy of fn, so the routine may still call it after the binding
// that received the delegate has returned.
CameraUtil::Obtained Obtained(Delegate<void(bool)> fn) {
    return [fn](bool got) { fn(got); };
}

// Camera is registered in two places: here it gains Render, while its base and the other members
// come from the UI bindings, so both must use the same script name. On Mesh, reading triangles
// gives a copy of the first sub-mesh, or an empty list when there is none. Assigning triangles
// replaces the whole sub-mesh list with one entry, so a mesh that had three sub-meshes has one
// afterwards.
void BindEngineRendering(lua_State* L) {
    lua::Class<Material>(L, EngineName("Material"))
        .Base<Asset>()
        .Constructor<std::string, std::string>()
        .Property("shader", &Material::shader, [](Material& m, const std::string& s) { m.SetShader(s); })
        .Method("HasProperty", &Material::HasProperty)
        .Method("GetFloat", &Material::GetFloat)
        .Method("SetFloat", &Material::SetFloat)
        .Method("GetInt", &Material::GetInt)
        .Method("SetInt", &Material::SetInt)
        .Method("GetColor", &Material::GetColor)
        .Method("SetColor", &Material::SetColor)
        .Method("GetVector",
                [](const Material& m, const std::string& p) {
                    // The vector comes back as four separate results, local x, y, z, w =
                    // m:GetVector(p), and not as a table. That matches the four numbers SetVector
                    // takes, so m:SetVector(q, m:GetVector(p)) copies one property to another.
                    auto v = m.GetVector(p);
                    return std::make_tuple(v[0], v[1], v[2], v[3]);
                })
        .Method("SetVector",
                [](Material& m, const std::string& p, float x, float y, float z, float w) {
                    // The braces pack the numbers in the order x, y, z, w, which are the indices 0
                    // to 3 that GetVector reads back.
                    m.SetVector(p, {x, y, z, w});
                })
        .Method("GetTexture", &Material::GetTexture)
        .Method("SetTexture", &Material::SetTexture);
    // Pixels as scripts count them: y from the bottom row.
    lua::Class<Texture>(L, EngineName("Texture")).Method("GetPixel", [](const Texture& t, int x, int y) {
        // Flips the row, as the texture counts rows from the other end. With a height of 4, a
        // script's y of 0 reads row 3 and y of 3 reads row 0. Nothing is clamped here: y equal to
        // the height arrives as row -1, so ranges are a matter for Texture::GetPixel.
        return t.GetPixel(x, t.height() - 1 - y);
    });
    // Name and isSupported are given a getter and no setter, so scripts can ask about a shader but
    // not change these two.
    lua::Class<Shader>(L, EngineName("Shader"))
        .StaticMethod("Find", &Shader::Find)
        .Property("name", &Shader::name)
        .Property("isSupported", &Shader::isSupported);
    // Scripts get a render texture in two ways: the constructor makes one of their own, and
    // GetTemporary lends one that goes back through ReleaseTemporary. The lambda fixes
    // GetTemporary at three integers: width, height and depth. The active texture can be read and
    // assigned, and it is one value shared by all callers, so a script that changes it for a while
    // should put the earlier one back.
    lua::Class<RenderTexture>(L, EngineName("RenderTexture"))
        .Constructor<int, int, int>()
        .Property("width", &RenderTexture::width)
        .Property("height", &RenderTexture::height)
        .Property("depth", &RenderTexture::depth)
        .StaticProperty("active", &RenderTexture::active, &RenderTexture::SetActive)
        .StaticMethod("GetTemporary", [](int w, int h, int depth) { return RenderTexture::GetTemporary(w, h, depth); })
        .StaticMethod("ReleaseTemporary", &RenderTexture::ReleaseTemporary);
    lua::Class<SpriteRenderer>(L, EngineName("SpriteRenderer")).Base<Behaviour>();
    // Scripts build meshes as lists: vertices, uv and colours per vertex, and the triangles of the first
    // sub-mesh as zero-based vertex indices, three a triangle.
    lua::Class<Mesh>(L, EngineName("Mesh"))
        .Constructor<>()
        .Field("name", &Mesh::name)
        .Field("vertices", &Mesh::vertices)
        .Field("uv", &Mesh::uv)
        .Field("colors", &Mesh::colors)
        .Property(
            "triangles", [](const Mesh& m) { return m.subMeshes.empty() ? std::vector<std::uint32_t>{} : m.subMeshes[0]; },
            [](Mesh& m, std::vector<std::uint32_t> t) { m.subMeshes = {std::move(t)}; })
        .StaticMethod("Quad", &Mesh::Quad);
    lua::Class<MeshFilter>(L, EngineName("MeshFilter")).Base<Component>();
    // The mesh renderer's own material is bound with the UI helpers.
    lua::Class<MeshRenderer>(L, EngineName("MeshRenderer"));
    // The camera's drawing members; the rest are bound with the UI.
    lua::Class<Camera>(L, EngineName("Camera")).Method("Render", &Camera::Render);
}

// The capture calls come in two kinds. The direct ones finish or hand over their result through a
// plain callback. Those ending in IE start a routine on the given Behaviour and return its numeric
// id, which StopCoroutine below takes back. A name bound twice, such as CaptureScreenToFile or
// SavePicToDisk, is a set of overloads told apart by their arguments.
void BindCameraUtil(lua_State* L) {
    using U = CameraUtil;
    lua::StaticClass(L, "CameraUtil")
        .StaticMethod("CaptureScreenToFile", [](const std::string& f) { U::CaptureScreenToFile(f); })
        .StaticMethod("CaptureScreenToFile",
                      [](const std::string& f, ui::RectTransform* rt) { U::CaptureScreenToFile(f, rt); })
        .StaticMethod("CaptureScreenToByte", [] { return Bytes(U::CaptureScreenToByte()); })
        .StaticMethod("CaptureScreenToFileAsyns",
                      [](const std::string& f, ui::RectTransform* rt, Delegate<void()> done) {
                          // The delegate is captured by copy because the parameter is gone once
                          // this call returns, while the capture may end later.
                          U::CaptureScreenToFileAsyns(f, rt, [done] { done(); });
                      })
        .StaticMethod("CaptureScreenToByteAsyns",
                      [](Delegate<void(std::string)> done) {
                          // The bytes are turned into a string before the script's function is
                          // called, so the callback receives the same kind of value that
                          // CaptureScreenToByte returns.
                          U::CaptureScreenToByteAsyns([done](const std::vector<std::uint8_t>& b) { done(Bytes(b)); });
                      })
        // A nil name is a missing one: logged, and the picture is called "Screenshot".
        .StaticMethod("CaptureFullScreen", lua::NilAsEmpty(&U::CaptureFullScreen))
        .StaticMethod("CaptureScreen", lua::NilAsEmpty(&U::CaptureScreen))
        .StaticMethod("CaptureFullScreenshotAsTexture", &U::CaptureFullScreenshotAsTexture)
        .StaticMethod("CaptureScreenshotAsTexture", &U::CaptureScreenshotAsTexture)
        .StaticMethod("CaptureFullScreenshotAsTextureIE",
                      [](Behaviour* mono, Delegate<void(bool)> fn) {
                          // Only the routine's id crosses into the script, not the handle itself.
                          // The script keeps that number and gives it to StopCoroutine, which
                          // builds a handle from it again.
                          return U::CaptureFullScreenshotAsTextureIE(mono, Obtained(fn)).Id();
                      })
        .StaticMethod("CaptureScreenshotAsTextureIE",
                      [](Behaviour* mono, int superSize, Delegate<void(bool)> fn) {
                          return U::CaptureScreenshotAsTextureIE(mono, superSize, Obtained(fn)).Id();
                      })
        .StaticMethod("CaptureFullScreenshot", &U::CaptureFullScreenshot)
        .StaticMethod("CaptureScreenshot", &U::CaptureScreenshot)
        .StaticMethod("CaptureFullScreenshotIE",
                      [](Behaviour* mono, Delegate<void(bool)> fn) {
                          return U::CaptureFullScreenshotIE(mono, Obtained(fn)).Id();
                      })
        .StaticMethod("CaptureScreenshotIE",
                      [](Behaviour* mono, Rect rect, Delegate<void(bool)> fn) {
                          return U::CaptureScreenshotIE(mono, rect, Obtained(fn)).Id();
                      })
        .StaticMethod("CaptureFullCamera", &U::CaptureFullCamera)
        .StaticMethod("CaptureCamera", &U::CaptureCamera)
        // A nil name or folder is a missing one: "Screenshot" in the application data folder.
        .StaticMethod("SavePicToDisk",
                      lua::NilAsEmpty(static_cast<void (*)(const std::shared_ptr<Texture>&, const std::string&,
                                                           const std::string&)>(&U::SavePicToDisk)))
        .StaticMethod("SavePicToDisk",
                      [](const std::string& bytes, const std::optional<std::string>& f,
                         const std::optional<std::string>& d) {
                          // Does the reverse of Bytes: a Lua string can hold any byte, so it is
                          // copied back one for one into a byte vector. A nil name or folder is
                          // turned into an empty string by hand, because this overload does not go
                          // through NilAsEmpty.
                          U::SavePicToDisk(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), f.value_or(""),
                                           d.value_or(""));
                      })
        // A nil routine is the empty handle, which is logged as missing.
        .StaticMethod("StopCoroutine", [](Behaviour* mono, std::optional<double> id) {
            // Lua numbers are doubles, so the id arrives as one and is cast back: 7.0 becomes the
            // handle with id 7, and nil becomes id 0. A double holds whole numbers exactly up to
            // 2^53, so ids below that survive the trip unchanged.
            U::StopCoroutine(mono, RoutineHandle(static_cast<std::uint64_t>(id.value_or(0))));
        });
}

void BindWorldFog(lua_State* L) {
    lua::Class<WorldFog>(L, "WorldFog")
        .Base<Behaviour>()
        .Method("InitParams", &WorldFog::InitParams)
        .Method("LoadJson", &WorldFog::LoadJson)
        .Method("UpdateNodes", &WorldFog::UpdateNodes);
}

// A script sets up its renderer by making a ForwardRendererData, adding features to it by type
// name, and assigning it to RenderPipeline.rendererData. The features share one base class, which
// carries the name, the active switch and Create; their own settings are reached through a
// property on each.
void BindFeatures(lua_State* L) {
    lua::Class<ScriptableRendererFeature>(L, EngineName("ScriptableRendererFeature"))
        .Field("name", &ScriptableRendererFeature::name)
        .Property("isActive", &ScriptableRendererFeature::isActive)
        .Method("SetActive", &ScriptableRendererFeature::SetActive)
        .Method("Create", &ScriptableRendererFeature::Create);
    lua::Class<ForwardRendererData>(L, EngineName("ForwardRendererData"))
        .Constructor<>()
        .Method("AddFeature",
                [](ForwardRendererData& d, const std::string& type) -> std::shared_ptr<ScriptableRendererFeature> {
                    // Stays empty unless the name matches one of the types below, and that empty
                    // pointer is then the result, so the caller can tell that nothing was added.
                    std::shared_ptr<ScriptableRendererFeature> f;
                    // The comparison is exact and case-sensitive: "RenderMaskFeature" makes a
                    // feature, "renderMaskFeature" does not. A new feature type needs a branch
                    // here as well as its class binding before scripts can add it.
                    if (type == "RenderMaskFeature")
                        f = std::make_shared<RenderMaskFeature>();
                    else if (type == "BlockDistortionFeature")
                        f = std::make_shared<BlockDistortionFeature>();
                    // Keeps an unknown name from calling Create on an empty pointer and from
                    // putting an empty entry into the list.
                    if (f) {
                        // Create runs before the feature joins the list, so code that walks
                        // rendererFeatures does not meet this one before its Create has run.
                        f->Create();
                        d.rendererFeatures.push_back(f);
                    }
                    // The list and the caller share the same object. A script can therefore go on
                    // changing the returned feature, and the change applies to the one already in
                    // the renderer data.
                    return f;
                });
    lua::StaticClass(L, EngineName("RenderPipeline"))
        .StaticProperty("rendererData", &RenderPipeline::rendererData, &RenderPipeline::SetRendererData);
    lua::Class<RenderMaskSetting>(L, "RenderMaskSetting")
        .Field("Event", &RenderMaskSetting::Event)
        .Field("LayerMask", &RenderMaskSetting::LayerMask)
        .Field("Material", &RenderMaskSetting::Material);
    // The property returns the address of the member, not a copy, so feature.Setting.LayerMask = m
    // changes the feature itself. The pointer leads into the feature and is good only while that
    // feature lives.
    lua::Class<RenderMaskFeature>(L, "RenderMaskFeature")
        .Base<ScriptableRendererFeature>()
        .Property("Setting", [](RenderMaskFeature& f) { return &f.Setting; })
        .Method("AddRenderPasses", &RenderMaskFeature::AddRenderPasses);
    using DistortionSettings = BlockDistortionFeature::Settings;
    // In C++ this type is nested in BlockDistortionFeature, but scripts know it by the bare name
    // "Settings".
    lua::Class<DistortionSettings>(L, "Settings")
        .Field("Event", &DistortionSettings::Event)
        .Field("AirDistortionMaterial", &DistortionSettings::AirDistortionMaterial);
    // The property is spelled "settings" here and "Setting" on RenderMaskFeature; scripts have to
    // use the spelling of each class. It also returns an address, so edits reach the feature
    // directly.
    lua::Class<BlockDistortionFeature>(L, "BlockDistortionFeature")
        .Base<ScriptableRendererFeature>()
        .Property("settings", [](BlockDistortionFeature& f) { return &f.settings; })
        .Method("AddRenderPasses", &BlockDistortionFeature::AddRenderPasses);
    lua::Class<VolumeComponent>(L, EngineName("VolumeComponent"))
        .Field("type", &VolumeComponent::type)
        .Field("active", &VolumeComponent::active)
        .Field("overrides", &VolumeComponent::overrides);
    lua::Class<Volume>(L, EngineName("Volume")).Base<Behaviour>();
    lua::Class<FeatureManager>(L, "FeatureManager")
        .Base<Behaviour>()
        .Method("GetFeature", &FeatureManager::GetFeature)
        .Method("GetBlockDistortionFeature", &FeatureManager::GetBlockDistortionFeature)
        .Method("SetBlockDistortionFeature", &FeatureManager::SetBlockDistortionFeature)
        .Method("SetRenderMaskFeature", &FeatureManager::SetRenderMaskFeature)
        .Method("ChangeRenderState", &FeatureManager::ChangeRenderState)
        .Method("GetVolumeComponent", &FeatureManager::GetVolumeComponent);
    lua::Class<Zoom>(L, "Zoom").Base<Behaviour>().Method("SetPos", &Zoom::SetPos);
    lua::Class<CloudMask>(L, "CloudMask")
        .Base<Behaviour>()
        .Method("InitCloud", &CloudMask::InitCloud)
        .Method("UpdateMask", &CloudMask::UpdateMask)
        .Method("SetCloudActive", &CloudMask::SetCloudActive);
}

void BindMaterialsHelper(lua_State* L) {
    lua::Class<MaterialsHelper>(L, "MaterialsHelper")
        .Base<Behaviour>()
        .Method("SetMaterials", &MaterialsHelper::SetMaterials)
        .Method("UnLoadMaterials", &MaterialsHelper::UnLoadMaterials);
}

void BindGrass(lua_State* L) { lua::Class<GrassMeshDraw>(L, "GrassMeshDraw").Base<Behaviour>(); }

void BindDiagnostics(lua_State* L) {
    lua::Class<DebugFloatWindow>(L, "DebugFloatWindow").Base<Behaviour>();
    lua::Class<FpsDisplay>(L, "FpsDisplay").Base<Behaviour>();
    // Gives one line of the log as three results: author, message and kind. The index counts from
    // 1, as Lua lists do.
    lua::Class<LogView>(L, "LogView").Base<Behaviour>().Method("GetLine", [](const LogView& v, int i) {
        const auto& c = v.Chat();
        // Any index outside 1 to the number of lines gives two empty strings and a kind of -1.
        // With three lines, 1 to 3 are read, while 0 and 4 take this way out. Test the kind and
        // not the texts, since a real line could have an empty text. The size is cast to int so
        // that both sides of the comparison are signed.
        if (i < 1 || i > static_cast<int>(c.size())) return std::make_tuple(std::string(), std::string(), -1);
        return std::make_tuple(c[i - 1].author, c[i - 1].message, c[i - 1].kind);
    });
    lua::Class<ResourceCheck>(L, "ResourceCheck").Base<Behaviour>();
    lua::Class<Jietu>(L, "Jietu").Base<Behaviour>();
}

} // namespace

// The binding functions above have internal linkage, so this is the way in for the other sources.
// A new group of rendering classes reaches scripts only once its function is called from here.
void BindRender(lua_State* L) {
    // Comes ahead of the class bindings, so it is done before this state's scripts can reach
    // Shader.Find or construct a Material through them.
    EffectShaders::Register();
    BindEngineRendering(L);
    BindCameraUtil(L);
    BindWorldFog(L);
    BindFeatures(L);
    BindMaterialsHelper(L);
    BindGrass(L);
    BindDiagnostics(L);
}

} // namespace halvor
