#include "engine/renderer/Blitter.h"

#include <GLES3/gl3.h>

namespace engine::render {

void Blitter::Blit(RenderDevice& device, ShaderLibrary& shaders, const RenderTexture& source,
                   const RenderTexture* destination, const Material* material, unsigned fallback, Vector2 fallbackSize,
                   bool blend) {
    Vector2 size = fallbackSize;
    if (destination) {
        destination->Bind();
        size = {static_cast<float>(destination->width()), static_cast<float>(destination->height())};
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, fallback);
        glViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    }
    // Render textures keep row 0 at the bottom, so v runs upwards here.
    const Vertex2D quad[4] = {{0, 0, 0, 255, 255, 255, 255, 0, 0},
                              {0, size.y, 0, 255, 255, 255, 255, 0, 1},
                              {size.x, size.y, 0, 255, 255, 255, 255, 1, 1},
                              {size.x, 0, 0, 255, 255, 255, 255, 1, 0}};
    const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    buffer_.Upload(quad, 4, indices, 6);
    static const Material copy("Blit", "UI/Default");
    Program& program = shaders.Use(material ? *material : copy, source.colorTexture(), device, size);
    device.DrawIndexed(program, buffer_, 0, 6, blend);
}

} // namespace engine::render
