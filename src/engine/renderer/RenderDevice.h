// The graphics device under every pass, and the one place that calls GL: GL textures made from engine
// textures (following their revision) and their binding to units, GLSL ES 3.00 programs with uniforms
// by name, vertex buffers, framebuffers, indexed draws counted per frame, reading a framebuffer back
// into a picture and showing one in a window. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

namespace engine::render {

// One vertex of the 2D passes: position, colour (RGBA8) and texture coordinate.
struct Vertex2D {
    float x, y, z;
    std::uint8_t r, g, b, a;
    float u, v;
};

class Program {
public:
    Program(const std::string& vertexSource, const std::string& fragmentSource); // throws with the log
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    unsigned id() const { return id_; }
    // -1 when the program has no such uniform.
    int Uniform(const std::string& name);

    // Uniforms of the program in use (RenderDevice::Use); a name the program lacks is skipped.
    void Set(const std::string& name, int value);
    void Set(const std::string& name, float value);
    void Set(const std::string& name, Vector2 value);
    void Set(const std::string& name, Color value);
    void Set(const std::string& name, const Matrix4x4& value);
    // `count` vec4 values, four floats each, into a vec4 (array) uniform.
    void SetVectors(const std::string& name, const float* values, int count = 1);

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

// Vertices and 32-bit indices in one vertex array, grown as needed; with `perInstance`, also one model
// matrix per instance (the attribute "a_Model") for instanced draws.
class VertexBuffer {
public:
    explicit VertexBuffer(bool perInstance = false);
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    void Upload(const Vertex2D* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                std::size_t indexCount);
    void UploadInstances(const Matrix4x4* models, std::size_t count);
    unsigned vao() const { return vao_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, instances_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0, instanceCapacity_ = 0;
};

// A target to draw into: RGBA8 colour in a texture that shaders can sample (linear, clamped), with a
// 16-bit depth buffer or none. The screen's frame and every render texture are one of these.
class Framebuffer {
public:
    Framebuffer(int width, int height, int depthBits = 0); // throws when the driver cannot make it
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    unsigned id() const { return fbo_; }
    unsigned colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }

private:
    void Release();

    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_, height_, depthBits_;
};

class RenderDevice {
public:
    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The GL texture of a picture, uploaded on first use and again after each change of its revision;
    // a white 1x1 texture for none.
    unsigned TextureOf(const std::shared_ptr<Texture>& texture);
    // Drops GL copies of pictures nobody holds any more.
    void CollectTextures();

    // Texture units for the program in use; unit 0 is the active one again afterwards, so uploads
    // never disturb a bound unit.
    void BindTexture(int unit, unsigned texture);
    void BindTexture(int unit, const std::shared_ptr<Texture>& texture); // uploaded first when needed
    void Use(Program& program);

    // Draws go into `target`, with a viewport over all of it.
    void BindFramebuffer(const Framebuffer& target);
    void Clear(Color color);
    // Draws only inside the screen rectangle (pixels from the bottom-left) until set to none.
    void SetScissor(const Rect* screenRect);
    // Indexed triangles, alpha-blended unless `blend` is off (copies); counted as one draw call.
    void DrawIndexed(Program& program, const VertexBuffer& buffer, std::size_t firstIndex, std::size_t indexCount,
                     bool blend = true);
    // Alpha-blended indexed triangles from the start of the buffer, once per uploaded instance; one draw call.
    void DrawInstanced(Program& program, const VertexBuffer& buffer, std::size_t indexCount, std::size_t instances);
    // The bound framebuffer's pixels, rows from the top.
    std::shared_ptr<Texture> ReadPixels(int width, int height);
    // A rectangle of the bound framebuffer (pixels from the bottom-left) as RGBA8, rows from the bottom.
    std::vector<std::uint8_t> ReadRows(int x, int y, int width, int height);
    // Copies `frame` onto the window's own framebuffer, stretched to `width` by `height`; `frame` stays bound.
    void PresentToWindow(const Framebuffer& frame, int width, int height);

    int drawCalls() const { return drawCalls_; }
    void ResetDrawCalls() { drawCalls_ = 0; }

private:
    void Prepare(Program& program, const VertexBuffer& buffer, bool blend);

    struct GpuTexture {
        std::weak_ptr<Texture> source;
        unsigned id = 0;
        std::uint64_t revision = 0;
    };
    std::unordered_map<const Texture*, GpuTexture> textures_;
    unsigned white_ = 0;
    int drawCalls_ = 0;
};

} // namespace engine::render
