// The effect shaders of the shell's rendering helpers, made known to the renderer by name.
#pragma once

namespace halvor {

struct EffectShaders {
    // Registers "Custom/WorldFog" and "Custom/Ghost"; safe to call again.
    static void Register();
};

} // namespace halvor
