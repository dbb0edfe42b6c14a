/*
 * Wraps GL programs, buffers, framebuffers and textures in owners that delete them in their
 * destructors, so the GL context must still be current when they die. A typical draw binds a
 * framebuffer, uses a program, sets its uniforms and textures, and ends in DrawIndexed or
 * DrawInstanced, which set blending, depth and culling through Prepare. GL's current bindings are
 * state shared by all of it: creating or uploading a texture replaces the one on the active unit,
 * and creating a Framebuffer leaves that one bound.
 */
#include "engine/renderer/RenderDevice.h"

#include "engine/renderer/RenderTexture.h"
#include "engine/scene/MainThread.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace engine::render {
namespace {

// The caller owns the returned shader. On failure the log is copied out before the shader is
// deleted, cut to the 1023 characters that fit.
unsigned Compile(GLenum kind, const std::string& source) {
    unsigned shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

// Specifies the whole image again, so a changed size needs no new id. The filter is also set only
// here, so a new filter mode reaches GL with the next upload.
void Upload(unsigned id, const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint filter = texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
}

// Linear and clamped to the edge, left bound.
unsigned NewTexture() {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL's default minification filter expects mipmaps; with only level 0 filled, the texture
    // would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

} // namespace

// ---- Program ----

Program::Program(const std::string& vertexSource, const std::string& fragmentSource) {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource);
    unsigned fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // A throwing constructor gets no destructor call, so the finished vertex shader is deleted
        // here.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // Locations take effect at link time, so they are bound before glLinkProgram. They must match
    // the attribute numbers in VertexBuffer's constructor.
    glBindAttribLocation(id_, 0, "a_Position");
    glBindAttribLocation(id_, 1, "a_Color");
    glBindAttribLocation(id_, 2, "a_TexCoord");
    glBindAttribLocation(id_, 3, "a_Model"); // a mat4: locations 3 to 6
    glLinkProgram(id_);
    // Still attached, the shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("program does not link: ") + log);
    }
}

Program::~Program() { glDeleteProgram(id_); }

// Locations do not change after linking, so each is asked for once. A missing name is cached as -1
// too, which spares GL a repeated lookup.
int Program::Uniform(const std::string& name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(id_, name.c_str());
    uniforms_.emplace(name, location);
    return location;
}

void Program::Set(const std::string& name, int value) {
    // Location 0 is valid, hence the test for at least 0. glUniform writes to the current program,
    // not to id_, so another program in use would receive the value.
    if (const int at = Uniform(name); at >= 0) glUniform1i(at, value);
}
void Program::Set(const std::string& name, float value) {
    if (const int at = Uniform(name); at >= 0) glUniform1f(at, value);
}
void Program::Set(const std::string& name, Vector2 value) {
    if (const int at = Uniform(name); at >= 0) glUniform2f(at, value.x, value.y);
}
void Program::Set(const std::string& name, Color value) {
    if (const int at = Uniform(name); at >= 0) glUniform4f(at, value.r, value.g, value.b, value.a);
}
void Program::Set(const std::string& name, const Matrix4x4& value) {
    // GL_FALSE means the floats are read column by column, the same layout the instance attributes
    // use.
    if (const int at = Uniform(name); at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, value.m);
}
void Program::SetVectors(const std::string& name, const float* values, int count) {
    if (const int at = Uniform(name); at >= 0) glUniform4fv(at, count, values);
}

// ---- VertexBuffer ----

VertexBuffer::VertexBuffer(bool perInstance) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and the attribute pointers made while it
    // is bound, so a draw later needs only the vao.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    // GL_TRUE normalises the bytes: 255 arrives in the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, u)));
    if (perInstance) {
        glGenBuffers(1, &instances_);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // A mat4 attribute fills four locations, one per column. Column 2 goes to location 5, 32
        // bytes into each matrix.
        for (unsigned column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(3 + column);
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                  reinterpret_cast<void*>(column * 4 * sizeof(float)));
            // Advances once per instance rather than once per vertex.
            glVertexAttribDivisor(3 + column, 1);
        }
    }
    glBindVertexArray(0);
}

VertexBuffer::~VertexBuffer() {
    if (instances_) glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void VertexBuffer::Upload(const Vertex2D* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                          std::size_t indexCount) {
    // The index buffer binding belongs to the vertex array, so binding it makes the
    // GL_ELEMENT_ARRAY_BUFFER calls below reach ibo_.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (vertexCount > vertexCapacity_) {
        // Room for twice the need keeps growing data from reallocating each time: 100 vertices
        // reserve 200, and 201 later reserve 402. The capacity never shrinks.
        vertexCapacity_ = vertexCount * 2;
        glBufferData(GL_ARRAY_BUFFER, vertexCapacity_ * sizeof(Vertex2D), nullptr, GL_DYNAMIC_DRAW);
    }
    // Overwrites from the start and leaves older data behind it, so a draw must keep to the counts
    // just uploaded.
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexCount * sizeof(Vertex2D), vertices);
    if (indexCount > indexCapacity_) {
        indexCapacity_ = indexCount * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_ * sizeof(std::uint32_t), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexCount * sizeof(std::uint32_t), indices);
    glBindVertexArray(0);
}

void VertexBuffer::UploadInstances(const Matrix4x4* models, std::size_t count) {
    // Needs a buffer made with perInstance, as instances_ is 0 otherwise. The array buffer binding
    // is not part of the vertex array, so none has to be bound.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    if (count > instanceCapacity_) {
        instanceCapacity_ = count * 2;
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_ * sizeof(Matrix4x4), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, count * sizeof(Matrix4x4), models);
}

// ---- Framebuffer ----

Framebuffer::Framebuffer(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits > 0 ? 16 : 0) {
    // The initialisers have raised both sizes to at least 1 and turned a positive depthBits into
    // 16, so a request for 24 also gives 16.
    color_ = NewTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depthBits_) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor will not run after this throw, so the GL objects are freed by hand.
        Release();
        throw std::runtime_error("framebuffer is incomplete");
    }
}

Framebuffer::~Framebuffer() { Release(); }

void Framebuffer::Release() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// ---- RenderDevice ----

RenderDevice::RenderDevice() {
    engine::MainThread::Check("RenderDevice::RenderDevice");
    // Stands in for a missing or empty picture, so programs that sample a texture can also draw
    // plain colours.
    white_ = NewTexture();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

RenderDevice::~RenderDevice() {
    // Colour textures of render textures are not in this map; their framebuffers own and delete
    // them.
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
}

unsigned RenderDevice::TextureOf(const std::shared_ptr<Texture>& texture) {
    engine::MainThread::Check("RenderDevice::TextureOf");
    // A render texture is sampled straight from its framebuffer, with no copy, upload or cache
    // entry.
    if (texture && texture->renderTexture()) return texture->renderTexture()->framebuffer().colorTexture();
    if (!texture || texture->width() <= 0 || texture->pixels().empty()) return white_;
    // The key is a bare address, which a later texture may reuse; the weak pointer in the entry
    // tells the two apart.
    auto [it, added] = textures_.try_emplace(texture.get());
    GpuTexture& gpu = it->second;
    if (!added && gpu.source.expired()) { // the address was reused by a new picture
        glDeleteTextures(1, &gpu.id);
        // Sends the entry through the first-upload branch, which gives it a new id, source and
        // revision.
        added = true;
    }
    if (added) {
        gpu.source = texture;
        gpu.id = NewTexture();
        gpu.revision = texture->revision();
        Upload(gpu.id, *texture);
    } else if (gpu.revision != texture->revision()) {
        gpu.revision = texture->revision();
        // Uploads into the same id, so ids handed out earlier stay valid.
        Upload(gpu.id, *texture);
    }
    return gpu.id;
}

// Until this runs, the GL copy of a destroyed picture stays in memory, unless a new picture takes
// over its address.
void RenderDevice::CollectTextures() {
    engine::MainThread::Check("RenderDevice::CollectTextures");
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next entry, so the loop advances only in the other branch.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderDevice::BindTexture(int unit, unsigned texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

void RenderDevice::BindTexture(int unit, const std::shared_ptr<Texture>& texture) {
    glActiveTexture(GL_TEXTURE0 + unit); // an upload binds on the active unit: let it be this one
    glBindTexture(GL_TEXTURE_2D, TextureOf(texture));
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

void RenderDevice::Use(Program& program) { glUseProgram(program.id()); }

// The scissor is left as it was, so a rectangle set for an earlier target still applies.
void RenderDevice::BindFramebuffer(const Framebuffer& target) {
    engine::MainThread::Check("RenderDevice::BindFramebuffer");
    glBindFramebuffer(GL_FRAMEBUFFER, target.id());
    glViewport(0, 0, target.width(), target.height());
}

// Clears colour only, and only inside the scissor rectangle if one is set.
void RenderDevice::Clear(Color c) {
    engine::MainThread::Check("RenderDevice::Clear");
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderDevice::SetScissor(const Rect* r) {
    engine::MainThread::Check("RenderDevice::SetScissor");
    if (!r) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounds outwards so that partly covered pixels are kept: x 10.4 with width 5.2 ends at 15.6,
    // giving pixels 10 to 16 and a width of 6.
    const int x = static_cast<int>(std::floor(r->x)), y = static_cast<int>(std::floor(r->y));
    glScissor(x, y, static_cast<int>(std::ceil(r->x + r->width)) - x,
              static_cast<int>(std::ceil(r->y + r->height)) - y);
}

void RenderDevice::Prepare(Program& program, const VertexBuffer& buffer, bool blend) {
    glUseProgram(program.id());
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without a depth test, later draws cover earlier ones, so call order is the layering. Culling
    // is off as well, so triangles of either winding show.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(buffer.vao());
}

void RenderDevice::DrawIndexed(Program& program, const VertexBuffer& buffer, std::size_t firstIndex,
                               std::size_t indexCount, bool blend) {
    engine::MainThread::Check("RenderDevice::DrawIndexed");
    Prepare(program, buffer, blend);
    // With a buffer bound, the pointer argument is a byte offset into it: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
    // Unbound so that a later index buffer binding cannot change this vertex array.
    glBindVertexArray(0);
    ++drawCalls_;
}

void RenderDevice::DrawInstanced(Program& program, const VertexBuffer& buffer, std::size_t indexCount,
                                 std::size_t instances) {
    engine::MainThread::Check("RenderDevice::DrawInstanced");
    Prepare(program, buffer, true);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances));
    glBindVertexArray(0);
    ++drawCalls_;
}

std::vector<std::uint8_t> RenderDevice::ReadRows(int x, int y, int width, int height) {
    engine::MainThread::Check("RenderDevice::ReadRows");
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    // Rows come without padding, which ReadPixels relies on for its stride of width * 4. The
    // setting stays in GL afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    return rows;
}

std::shared_ptr<Texture> RenderDevice::ReadPixels(int width, int height) {
    const std::vector<std::uint8_t> bottomUp = ReadRows(0, 0, width, height);
    std::vector<std::uint8_t> rows(bottomUp.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // GL's first row is the bottom one, so rows are copied in reverse: with height 3, row 0 comes
    // from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + (height - 1 - y) * stride, stride, rows.data() + y * stride);
    return std::make_shared<Texture>("Screenshot", width, height, std::move(rows));
}

void RenderDevice::PresentToWindow(const Framebuffer& frame, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.id());
    // Framebuffer 0 is the window's own. An enabled scissor test would clip this blit too.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame.width(), frame.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // GL_FRAMEBUFFER sets both the read and the draw target, so later draws and reads use the
    // frame again.
    glBindFramebuffer(GL_FRAMEBUFFER, frame.id());
}

} // namespace engine::render
