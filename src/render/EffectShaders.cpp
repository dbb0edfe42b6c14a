#include "render/EffectShaders.h"

#include "engine/renderer/ShaderLibrary.h"
#include "render/Zoom.h"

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
// A see-through copy tinted by _GhostColor, whose alpha is the ghost's strength, with a rim that
// brightens towards the edges of each part (sharper for a larger _Pow).
const char* const GhostFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _GhostColor;
uniform float _Pow;
in vec4 v_Color;
in vec2 v_TexCoord;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_TexCoord) * v_Color * _Color;
    float rim = pow(clamp(length(v_TexCoord - vec2(0.5)) * 1.4, 0.0, 1.0), max(_Pow, 0.01));
    vec3 tint = mix(base.rgb, _GhostColor.rgb, 0.6) + rim * 0.35;
    fragColor = vec4(tint, base.a * _GhostColor.a * 0.75);
}
)";
// Magnifies the image inside a circle of radius _Size (in screen heights) around _Pos, blending back
// to the plain image over _EdgeFactor at the rim.
const char* const ZoomFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform highp vec2 u_ScreenSize;
uniform vec4 _Pos;
uniform float _ZoomFactor;
uniform float _EdgeFactor;
uniform float _Size;
in vec2 v_TexCoord;
out vec4 fragColor;
void main() {
    vec2 aspect = vec2(u_ScreenSize.x / u_ScreenSize.y, 1.0);
    vec2 offset = (v_TexCoord - _Pos.xy) * aspect;
    float d = length(offset);
    float inside = 1.0 - smoothstep(_Size - _EdgeFactor, _Size, d);
    vec2 zoomed = _Pos.xy + (v_TexCoord - _Pos.xy) * (1.0 - _ZoomFactor);
    fragColor = texture(_MainTex, mix(v_TexCoord, zoomed, inside));
}
)";
// Shifts blocks of the image sideways by a hash of their row, scaled by _Strength (default 0.02 of the width).
const char* const BlockDistortionFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform float _Strength;
uniform float _BlockCount;
in vec2 v_TexCoord;
out vec4 fragColor;
void main() {
    float blocks = _BlockCount > 0.0 ? _BlockCount : 16.0;
    float row = floor(v_TexCoord.y * blocks);
    float shift = (fract(sin(row * 12.9898) * 43758.5453) - 0.5) * 2.0 * (_Strength != 0.0 ? _Strength : 0.02);
    fragColor = texture(_MainTex, vec2(fract(v_TexCoord.x + shift), v_TexCoord.y));
}
)";
} // namespace

void EffectShaders::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::render::ShaderLibrary::Register(Zoom::ShaderName, "", ZoomFragment);
    engine::render::ShaderLibrary::Register("Custom/BlockDistortion", "", BlockDistortionFragment);
    engine::render::ShaderLibrary::Register("Custom/WorldFog", "", WorldFogFragment);
    engine::render::ShaderLibrary::Register("Custom/Ghost", "", GhostFragment);
}

} // namespace halvor
