#include "render/EffectShaders.h"

#include "engine/render/ShaderLibrary.h"

namespace halvor {
namespace {
// Per-cell fog: red/green say the old/new state is 0 (fogged), blue/alpha that it is 1 (open);
// "_Alpha" runs from the old states (0) to the new ones (1). Other states draw no fog.
const char* const WorldFogFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _Texture;
uniform vec4 _Color;
uniform float _Alpha;
in vec4 v_Color;
in vec2 v_TexCoord;
out vec4 fragColor;
void main() {
    vec4 cell = texture(_Texture, v_TexCoord);
    float fog = mix(cell.r, cell.g, clamp(_Alpha, 0.0, 1.0));
    vec4 base = texture(_MainTex, v_TexCoord) * v_Color * _Color;
    fragColor = vec4(base.rgb, base.a * fog);
}
)";
// A see-through tint with a brighter rim towards the sprite's edges.
const char* const GhostFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec4 v_Color;
in vec2 v_TexCoord;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_TexCoord) * v_Color * _Color;
    float rim = length(v_TexCoord - vec2(0.5)) * 2.0;
    fragColor = vec4(base.rgb + rim * 0.25, base.a * 0.5);
}
)";
} // namespace

void EffectShaders::Register() {
    engine::render::ShaderLibrary::Register("Custom/WorldFog", "", WorldFogFragment);
    engine::render::ShaderLibrary::Register("Custom/Ghost", "", GhostFragment);
}

} // namespace halvor
