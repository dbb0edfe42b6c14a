/*
 * Draws one framebuffer's colour texture over another as a single quad sized to the destination.
 */
#include "engine/renderer/Blitter.h"

namespace engine::render {

// Leaves `destination` bound afterwards. It must differ from `source`, since OpenGL does not
// define the result of sampling a texture while drawing into it.
void Blitter::Blit(RenderDevice& device, ShaderLibrary& shaders, const Framebuffer& source,
                   const Framebuffer& destination, const Material* material, bool blend) {
    device.BindFramebuffer(destination);
    const Vector2 size{static_cast<float>(destination.width()), static_cast<float>(destination.height())};
    // Render textures keep row 0 at the bottom, so v runs upwards here.
    const Vertex2D quad[4] = {{0, 0, 0, 255, 255, 255, 255, 0, 0},
                              {0, size.y, 0, 255, 255, 255, 255, 0, 1},
                              {size.x, size.y, 0, 255, 255, 255, 255, 1, 1},
                              {size.x, 0, 0, 255, 255, 255, 255, 1, 0}};
    const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    buffer_.Upload(quad, 4, indices, 6);
    // Built on the first call and shared by all later plain copies.
    static const Material copy("Blit", "UI/Default");
    Program& program = shaders.Use(material ? *material : copy, source.colorTexture(), device, size);
    device.DrawIndexed(program, buffer_, 0, 6, blend);
}

} // namespace engine::render
