// The canvas pass: the meshes of every canvas in drawing order (canvases by sorting order, graphics in
// hierarchy order), placed on the screen and merged into one vertex buffer, with consecutive meshes of
// the same material and texture drawn by one call.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/renderer/RenderDevice.h"
#include "engine/renderer/ShaderLibrary.h"
#include "engine/uikit/Canvas.h"

namespace engine::render {

class CanvasBatcher {
public:
    struct Batch {
        const Material* material;
        std::shared_ptr<Texture> texture;
        std::size_t firstIndex, indexCount;
        bool clipped = false;
        Rect clip{};
    };

    // Gathers the draw lists into vertices and batches.
    void Build(const std::vector<ui::Canvas*>& canvases);
    // Uploads what Build made (when it changed) and draws the batches.
    void Draw(RenderDevice& device, ShaderLibrary& shaders, Vector2 screenSize);

    const std::vector<Batch>& batches() const { return batches_; }
    std::size_t vertexCount() const { return vertices_.size(); }
    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    VertexBuffer buffer_;
    bool uploaded_ = false;
};

} // namespace engine::render
