// The effect shaders of the shell's rendering helpers, made known to the renderer by name.
#pragma once

namespace halvor {

struct EffectShaders {
    // Registers "Custom/WorldFog", "Custom/Ghost", "zed/screenEffect/Zoom" and "Custom/BlockDistortion";
    // once: later calls change nothing.
    static void Register();
};

} // namespace halvor
