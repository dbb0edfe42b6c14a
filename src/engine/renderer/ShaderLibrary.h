// Materials as shader programs: every shader name maps to one GLSL ES 3.00 program, and a material's
// named properties (floats, integers, colours, vectors, textures) are set as the uniforms of the same
// names. Shaders registered by name are compiled on first use by each library; one that does not
// compile is unsupported and draws as "UI/Default". The world pass runs each shader's fragment stage
// behind the world vertex stage (mesh positions, a model matrix per instance).
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/resources/Material.h"
#include "engine/renderer/RenderDevice.h"

namespace engine::render {

class ShaderLibrary {
public:
    // Where a draw's positions are: target pixels, or a mesh's own with "a_Model" and "u_WorldToClip".
    enum class Positions { Screen, World };
    // The built-in lit shader: "UI/Default" lit by the scene's lights and lightmaps.
    static constexpr const char* LitShader = "Custom/Lit";

    ShaderLibrary(); // with the built-in "UI/Default"
    // The vertex stage of "UI/Default" (positions in target pixels), for shaders that only colour.
    static const char* DefaultVertex();
    // Makes a shader known to every library; an empty vertex source takes DefaultVertex().
    static void Register(const std::string& name, std::string vertexSource, std::string fragmentSource);
    static bool Registered(const std::string& name);
    // The vertex and fragment sources registered under a name; empty texts for none.
    static std::pair<std::string, std::string> Sources(const std::string& name);
    // Whether the shader is known and compiles here.
    bool Supported(const std::string& name);
    // Adds or replaces a shader; throws when it does not compile.
    void Add(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    // The program of a material's shader ("UI/Default" for an unknown one), its uniforms set from the
    // material's properties; the main texture goes to unit 0.
    Program& Use(const Material& material, unsigned mainTexture, RenderDevice& device, Vector2 screenSize,
                 Positions positions = Positions::Screen);

private:
    Program* Find(const std::string& name, Positions positions);

    // By name, one map per kind of positions.
    std::map<std::string, std::unique_ptr<Program>> programs_[2];
    std::set<std::string> failed_[2];
};

} // namespace engine::render
