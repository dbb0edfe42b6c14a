// Rendering as scripts see it: materials, shaders, sprite renderers, render textures and camera
// targets under "Engine", and the shell's capture helpers and world fog under their own names.
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "render/CameraUtil.h"
#include "render/EffectShaders.h"
#include "render/WorldFog.h"
#include "script/ScriptNames.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"
#include "script/bindings/ComponentTypes.h"

namespace halvor {
namespace {

using namespace engine;

std::string EngineName(const char* type) { return ScriptNames::EngineNamespace + "." + type; }
std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }
CameraUtil::Obtained Obtained(Delegate<void(bool)> fn) {
    return [fn](bool got) { fn(got); };
}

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
        .Method("GetVector", [](const Material& m, const std::string& p) {
            auto v = m.GetVector(p);
            return std::make_tuple(v[0], v[1], v[2], v[3]);
        })
        .Method("SetVector", [](Material& m, const std::string& p, float x, float y, float z, float w) { m.SetVector(p, {x, y, z, w}); })
        .Method("GetTexture", &Material::GetTexture)
        .Method("SetTexture", &Material::SetTexture);
    // Pixels as scripts count them: y from the bottom row.
    lua::Class<Texture>(L, EngineName("Texture"))
        .Method("GetPixel", [](const Texture& t, int x, int y) { return t.GetPixel(x, t.height() - 1 - y); });
    lua::Class<Shader>(L, EngineName("Shader"))
        .StaticMethod("Find", &Shader::Find)
        .Property("name", &Shader::name)
        .Property("isSupported", &Shader::isSupported);
    lua::Class<RenderTexture>(L, EngineName("RenderTexture"))
        .Constructor<int, int, int>()
        .Property("width", &RenderTexture::width)
        .Property("height", &RenderTexture::height)
        .Property("depth", &RenderTexture::depth)
        .StaticProperty("active", &RenderTexture::active, &RenderTexture::SetActive)
        .StaticMethod("GetTemporary", [](int w, int h, int depth) { return RenderTexture::GetTemporary(w, h, depth); })
        .StaticMethod("ReleaseTemporary", &RenderTexture::ReleaseTemporary);
    lua::Class<SpriteRenderer>(L, EngineName("SpriteRenderer"))
        .Base<Behaviour>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("sharedMaterial", &SpriteRenderer::sharedMaterial)
        .Property("material", [](SpriteRenderer& r) { return r.material(); });
    // The camera's drawing members; the rest are bound with the UI.
    lua::Class<Camera>(L, EngineName("Camera"))
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture)
        .Method("Render", &Camera::Render);
}

void BindCameraUtil(lua_State* L) {
    using U = CameraUtil;
    lua::StaticClass(L, "CameraUtil")
        .StaticMethod("CaptureScreenToFile", [](const std::string& f) { U::CaptureScreenToFile(f); })
        .StaticMethod("CaptureScreenToFile", [](const std::string& f, ui::RectTransform* rt) { U::CaptureScreenToFile(f, rt); })
        .StaticMethod("CaptureScreenToByte", [] { return Bytes(U::CaptureScreenToByte()); })
        .StaticMethod("CaptureScreenToFileAsyns",
                      [](const std::string& f, ui::RectTransform* rt, Delegate<void()> done) {
                          U::CaptureScreenToFileAsyns(f, rt, [done] { done(); });
                      })
        .StaticMethod("CaptureScreenToByteAsyns",
                      [](Delegate<void(std::string)> done) {
                          U::CaptureScreenToByteAsyns([done](const std::vector<std::uint8_t>& b) { done(Bytes(b)); });
                      })
        .StaticMethod("CaptureFullScreen", &U::CaptureFullScreen)
        .StaticMethod("CaptureScreen", &U::CaptureScreen)
        .StaticMethod("CaptureFullScreenshotAsTexture", &U::CaptureFullScreenshotAsTexture)
        .StaticMethod("CaptureScreenshotAsTexture", &U::CaptureScreenshotAsTexture)
        .StaticMethod("CaptureFullScreenshotAsTextureIE",
                      [](Behaviour* mono, Delegate<void(bool)> fn) { return U::CaptureFullScreenshotAsTextureIE(mono, Obtained(fn)).Id(); })
        .StaticMethod("CaptureScreenshotAsTextureIE",
                      [](Behaviour* mono, int superSize, Delegate<void(bool)> fn) {
                          return U::CaptureScreenshotAsTextureIE(mono, superSize, Obtained(fn)).Id();
                      })
        .StaticMethod("CaptureFullScreenshot", &U::CaptureFullScreenshot)
        .StaticMethod("CaptureScreenshot", &U::CaptureScreenshot)
        .StaticMethod("CaptureFullScreenshotIE",
                      [](Behaviour* mono, Delegate<void(bool)> fn) { return U::CaptureFullScreenshotIE(mono, Obtained(fn)).Id(); })
        .StaticMethod("CaptureScreenshotIE",
                      [](Behaviour* mono, Rect rect, Delegate<void(bool)> fn) { return U::CaptureScreenshotIE(mono, rect, Obtained(fn)).Id(); })
        .StaticMethod("CaptureFullCamera", &U::CaptureFullCamera)
        .StaticMethod("CaptureCamera", &U::CaptureCamera)
        .StaticMethod("SavePicToDisk", [](const std::shared_ptr<Texture>& t, const std::string& f, const std::string& d) { U::SavePicToDisk(t, f, d); })
        .StaticMethod("SavePicToDisk", [](const std::string& bytes, const std::string& f, const std::string& d) {
            U::SavePicToDisk(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), f, d);
        })
        .StaticMethod("StopCoroutine", [](Behaviour* mono, double id) { U::StopCoroutine(mono, RoutineHandle(static_cast<std::uint64_t>(id))); });
}

void BindWorldFog(lua_State* L) {
    lua::Class<WorldFog>(L, "WorldFog")
        .Base<Behaviour>()
        .Method("InitParams", &WorldFog::InitParams)
        .Method("LoadJson", &WorldFog::LoadJson)
        .Method("UpdateNodes", &WorldFog::UpdateNodes)
        .Property("m_Path", &WorldFog::path)
        .Property("texture", &WorldFog::texture)
        .Property("m_Alpha", &WorldFog::alpha)
        .Property("m_Bool", &WorldFog::fading);
}

} // namespace

void BindRender(lua_State* L) {
    EffectShaders::Register();
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer", true);
    ComponentTypes::Register<WorldFog>("WorldFog", true);
    BindEngineRendering(L);
    BindCameraUtil(L);
    BindWorldFog(L);
}

} // namespace halvor
