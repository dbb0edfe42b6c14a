/*
 * Turns shader names into compiled programs and loads a material's properties into them. Sources
 * sit in a static registry shared by all libraries, while compiled programs and failures belong to
 * one library, since programs live in its GL context. Use is the way in for a draw: it finds or
 * compiles the program, makes it current, then sets uniforms and binds textures. Callers add their
 * own uniforms, such as the world matrix and the lights, to the program it returns.
 */
#include "engine/renderer/ShaderLibrary.h"

#include "engine/scene/Log.h"
#include "engine/renderer/RenderPipeline.h"

namespace engine::render {
namespace {
// Positions are screen pixels from the bottom-left. Both vertex stages give the same outputs, so every
// fragment stage links behind either; on the screen the "world" position is the pixel.
const char* const UiVertex = R"(#version 300 es
uniform vec2 u_ScreenSize;
in vec3 a_Position;
in vec4 a_Color;
in vec2 a_TexCoord;
out vec4 v_Color;
out vec2 v_TexCoord;
out vec3 v_WorldPos;
out vec3 v_Normal;
void main() {
    gl_Position = vec4(a_Position.xy / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
    v_Color = a_Color;
    v_TexCoord = a_TexCoord;
    v_WorldPos = a_Position;
    v_Normal = vec3(0.0, 0.0, -1.0);
}
)";
// Positions are a mesh's own; each instance brings its model matrix. Flat meshes face -z, the camera's way.
const char* const WorldVertex = R"(#version 300 es
uniform mat4 u_WorldToClip;
in vec3 a_Position;
in vec4 a_Color;
in vec2 a_TexCoord;
in mat4 a_Model;
out vec4 v_Color;
out vec2 v_TexCoord;
out vec3 v_WorldPos;
out vec3 v_Normal;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    gl_Position = u_WorldToClip * world;
    v_Color = a_Color;
    v_TexCoord = a_TexCoord;
    v_WorldPos = world.xyz;
    v_Normal = normalize(mat3(a_Model) * vec3(0.0, 0.0, -1.0));
}
)";
// The three factors multiply, so white vertices and a white _Color show the texture unchanged.
const char* const UiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec4 v_Color;
in vec2 v_TexCoord;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_TexCoord) * v_Color * _Color;
}
)";
// Lit surfaces: the baked lightmap (or the ambient light) plus every point light in range, fading to
// nothing at its range. A direction map turns the baked light by how the surface faces it.
const char* const LitFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 u_Ambient;
uniform int u_LightCount;
uniform vec4 u_LightPosition[8];
uniform vec4 u_LightColor[8];
uniform int u_LightmapMode;
uniform sampler2D u_Lightmap;
uniform sampler2D u_LightmapDir;
uniform vec4 u_LightmapScaleOffset;
in vec4 v_Color;
in vec2 v_TexCoord;
in vec3 v_WorldPos;
in vec3 v_Normal;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_TexCoord) * v_Color * _Color;
    vec3 light = u_Ambient.rgb;
    if (u_LightmapMode > 0) {
        vec2 uv = v_TexCoord * u_LightmapScaleOffset.xy + u_LightmapScaleOffset.zw;
        light = texture(u_Lightmap, uv).rgb;
        if (u_LightmapMode > 1) {
            vec4 dir = texture(u_LightmapDir, uv);
            light *= (dot(normalize(v_Normal), dir.xyz * 2.0 - 1.0) * 0.5 + 0.5) / max(1e-4, dir.w);
        }
    }
    for (int i = 0; i < u_LightCount; ++i) {
        vec3 d = u_LightPosition[i].xyz - v_WorldPos;
        float r = u_LightPosition[i].w;
        float f = clamp(1.0 - dot(d, d) / (r * r), 0.0, 1.0);
        light += u_LightColor[i].rgb * f * f;
    }
    fragColor = vec4(base.rgb * light, base.a);
}
)";
struct Source {
    std::string vertex, fragment;
};
// Built on the first call, so shaders can be registered before any library or GL context exists.
std::map<std::string, Source>& Registry() {
    static std::map<std::string, Source> sources{{"UI/Default", {UiVertex, UiFragment}},
                                                 {ShaderLibrary::LitShader, {UiVertex, LitFragment}}};
    return sources;
}
} // namespace

const char* ShaderLibrary::DefaultVertex() { return UiVertex; }

// Only stores text, so errors in it show at the first compile. A library that has compiled the
// name keeps its program, so register before the first draw that uses it.
void ShaderLibrary::Register(const std::string& name, std::string vertexSource, std::string fragmentSource) {
    Registry()[name] = {vertexSource.empty() ? std::string(UiVertex) : std::move(vertexSource),
                        std::move(fragmentSource)};
}

bool ShaderLibrary::Registered(const std::string& name) { return Registry().count(name) > 0; }

std::pair<std::string, std::string> ShaderLibrary::Sources(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? std::pair<std::string, std::string>{}
                                  : std::pair{it->second.vertex, it->second.fragment};
}

// Looks in the cache, then in the registry, and compiles at most once per name and kind of
// positions. Null means unknown or failed.
Program* ShaderLibrary::Find(const std::string& name, Positions positions) {
    auto& programs = programs_[static_cast<int>(positions)];
    // Comes before the registry lookup because programs given to Add are not in the registry.
    if (auto it = programs.find(name); it != programs.end()) return it->second.get();
    auto source = Registry().find(name);
    auto& failed = failed_[static_cast<int>(positions)];
    if (source == Registry().end() || failed.count(name)) return nullptr;
    try {
        // The world pass ignores the registered vertex stage, so a fragment stage used there may
        // only read the outputs WorldVertex gives.
        auto program = std::make_unique<Program>(positions == Positions::World ? WorldVertex : source->second.vertex,
                                                 source->second.fragment);
        return (programs[name] = std::move(program)).get();
    } catch (const std::exception& e) {
        // Remembered so that a broken shader is compiled and logged once, not on every draw.
        failed.insert(name);
        Log::Error("shader " + name + ": " + e.what());
        return nullptr;
    }
}

// Answers for screen positions only; the world variant is compiled separately on its first draw.
bool ShaderLibrary::Supported(const std::string& name) { return Find(name, Positions::Screen) != nullptr; }

ShaderLibrary::ShaderLibrary() { Find("UI/Default", Positions::Screen); }

// Serves screen positions only. The program is compiled before the map is touched, so when it
// throws an earlier one under the name stays in use.
void ShaderLibrary::Add(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
    programs_[static_cast<int>(Positions::Screen)][name] = std::make_unique<Program>(vertexSource, fragmentSource);
}

// The returned program is current on the device and belongs to this library.
Program& ShaderLibrary::Use(const Material& material, unsigned mainTexture, RenderDevice& device, Vector2 screenSize,
                            Positions positions) {
    Program* found = Find(material.shader(), positions);
    Program& program = found ? *found : *Find("UI/Default", positions);
    // Comes before the uniforms, as GL writes them to the program in use.
    device.Use(program);
    program.Set("u_ScreenSize", screenSize);
    device.BindTexture(0, mainTexture);
    program.Set("_MainTex", 0);
    // A program keeps its uniforms between draws, so without this a material lacking _Color would
    // be tinted by the one drawn before it.
    if (!material.colors().count("_Color")) program.Set("_Color", Color{1, 1, 1, 1});
    for (auto& [name, v] : material.floats()) program.Set(name, v);
    for (auto& [name, v] : material.ints()) program.Set(name, v);
    for (auto& [name, c] : material.colors()) program.Set(name, c);
    for (auto& [name, v] : material.vectors()) program.SetVectors(name, v.data());
    // Unit 0 holds the main texture. A unit is used up only by a texture the program has a sampler
    // for: with three textures and the second unused, the others get units 1 and 2.
    int unit = 1;
    for (auto& [name, texture] : material.textures()) {
        if (name == "_MainTex") continue; // the graphic's own texture wins
        if (program.Uniform(name) < 0) continue;
        device.BindTexture(unit, texture);
        program.Set(name, unit++);
    }
    for (auto& [name, target] : RenderPipeline::globalTextures()) {
        // A texture of the material hides the global one of the same name, even when both exist.
        if (program.Uniform(name) < 0 || !target || material.textures().count(name)) continue;
        device.BindTexture(unit, target->framebuffer().colorTexture());
        program.Set(name, unit++);
    }
    return program;
}

} // namespace engine::render
