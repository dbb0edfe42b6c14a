/*
 * Keeps shader sources by name for the whole process and compiles them per library, on first use.
 * Find turns a name into a program or null, and Use picks the material's program, or "UI/Default"
 * in its place, then binds its uniforms and textures for the next draw. Register needs no library
 * to exist, because it only stores text.
 */
#include "engine/render/ShaderLibrary.h"

#include <GLES3/gl3.h>

#include "engine/Log.h"
#include "engine/render/RenderPipeline.h"

namespace engine::render {
namespace {
// Positions are screen pixels from the bottom-left.
const char* const UiVertex = R"(#version 300 es
uniform vec2 u_ScreenSize;
in vec3 a_Position;
in vec4 a_Color;
in vec2 a_TexCoord;
out vec4 v_Color;
out vec2 v_TexCoord;
void main() {
    gl_Position = vec4(a_Position.xy / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
    v_Color = a_Color;
    v_TexCoord = a_TexCoord;
}
)";
// The result is a product of texture, vertex colour and _Color, so an unset _Color of zero would
// draw nothing visible.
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
struct Source {
    std::string vertex, fragment;
};
std::map<std::string, Source>& Registry() {
    static std::map<std::string, Source> sources;
    return sources;
}
} // namespace

const char* ShaderLibrary::DefaultVertex() { return UiVertex; }

void ShaderLibrary::Register(const std::string& name, std::string vertexSource, std::string fragmentSource) {
    // An empty vertex source selects the default one. Registering a name again replaces its text,
    // but a library that has already compiled it, or failed to, keeps that result.
    Registry()[name] = {vertexSource.empty() ? std::string(UiVertex) : std::move(vertexSource),
                        std::move(fragmentSource)};
}

// "UI/Default" is built in without an entry in the registry, so it is tested by name.
bool ShaderLibrary::Registered(const std::string& name) { return name == "UI/Default" || Registry().count(name); }

std::pair<std::string, std::string> ShaderLibrary::Sources(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? std::pair<std::string, std::string>{}
                                  : std::pair{it->second.vertex, it->second.fragment};
}

Program* ShaderLibrary::Find(const std::string& name) {
    if (auto it = programs_.find(name); it != programs_.end()) return it->second.get();
    auto source = Registry().find(name);
    // A failed name is not compiled again, so its error is logged once per library rather than at
    // each draw.
    if (source == Registry().end() || failed_.count(name)) return nullptr;
    try {
        Add(name, source->second.vertex, source->second.fragment);
        return programs_[name].get();
    } catch (const std::exception& e) {
        failed_[name] = true;
        Log::Error("shader " + name + ": " + e.what());
        return nullptr;
    }
}

bool ShaderLibrary::Supported(const std::string& name) { return Find(name) != nullptr; }

// Nothing is caught here: if the default shader fails, no library comes to exist, so Use can rely
// on finding it.
ShaderLibrary::ShaderLibrary() { Add("UI/Default", UiVertex, UiFragment); }

void ShaderLibrary::Add(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
    // The right side is evaluated first, so when Program throws, no null entry stays in the map
    // for Find to return.
    programs_[name] = std::make_unique<Program>(vertexSource, fragmentSource);
}

Program& ShaderLibrary::Use(const Material& material, unsigned mainTexture, RenderDevice& device, Vector2 screenSize) {
    Program* found = Find(material.shader());
    Program& program = found ? *found : *programs_.at("UI/Default");
    glUseProgram(program.id());
    // The default vertex shader maps pixels to clip space with this: on a screen 800 wide, x = 400
    // gives 400 / 800 * 2 - 1 = 0, the middle.
    glUniform2f(program.Uniform("u_ScreenSize"), screenSize.x, screenSize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mainTexture);
    glUniform1i(program.Uniform("_MainTex"), 0);
    // Uniforms keep their value in the program between draws, so without this white a material
    // would inherit the previous one's tint.
    if (!material.colors().count("_Color")) glUniform4f(program.Uniform("_Color"), 1, 1, 1, 1);
    for (auto& [name, v] : material.floats()) glUniform1f(program.Uniform(name), v);
    for (auto& [name, v] : material.ints()) glUniform1i(program.Uniform(name), v);
    for (auto& [name, c] : material.colors()) glUniform4f(program.Uniform(name), c.r, c.g, c.b, c.a);
    for (auto& [name, v] : material.vectors()) glUniform4f(program.Uniform(name), v[0], v[1], v[2], v[3]);
    // Unit 0 belongs to the main texture. The number rises only for textures the shader really
    // uses: if it lacks the first of two, the second gets unit 1.
    int unit = 1;
    for (auto& [name, texture] : material.textures()) {
        if (name == "_MainTex") continue; // the graphic's own texture wins
        int location = program.Uniform(name);
        if (location < 0) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, device.TextureOf(texture));
        glUniform1i(location, unit++);
    }
    for (auto& [name, target] : RenderPipeline::globalTextures()) {
        int location = program.Uniform(name);
        // A material's own texture takes precedence over a global one of the same name; units
        // continue from the loop above.
        if (location < 0 || !target || material.textures().count(name)) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, target->colorTexture());
        glUniform1i(location, unit++);
    }
    // Leaves unit 0 active, so later binds that choose no unit affect the main texture.
    glActiveTexture(GL_TEXTURE0);
    return program;
}

} // namespace engine::render
