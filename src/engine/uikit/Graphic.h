// A visible UI element: a colour, a material, a main texture and a mesh it generates for its
// rectangle. Changing what the mesh depends on marks vertices or material for rebuild; the canvas
// rebuilds it before drawing. A graphic that is a ray-cast target takes pointer hits inside its
// rectangle, unless a filter on its object or above refuses the point.
#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/resources/Material.h"
#include "engine/resources/Sprite.h"
#include "engine/uikit/VertexHelper.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class CanvasRenderer;
class RectTransform;

// A component that can refuse pointer hits at some points of a graphic (round buttons, masks).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

class Graphic : public Behaviour {
public:
    // The material of graphics that set none: shader "UI/Default".
    static const std::shared_ptr<Material>& defaultMaterial();

    Color color() const { return color_; }
    void SetColor(Color c);
    const std::shared_ptr<Material>& material() const { return material_ ? material_ : defaultMaterial(); }
    void SetMaterial(std::shared_ptr<Material> m);
    bool raycastTarget = true;
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }

    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() { materialDirty_ = true; }
    void SetAllDirty() { verticesDirty_ = materialDirty_ = true; }

    RectTransform* rectTransform() const;
    CanvasRenderer* canvasRenderer() const { return renderer_; }
    // The nearest enabled canvas above (or on) this object.
    Canvas* canvas() const;

    // Rebuilds mesh and material when marked or when the rectangle changed; true when it did.
    bool UpdateGeometry();
    // True when the screen point hits this graphic: inside its rectangle and not refused.
    bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;
    virtual void SetNativeSize() {}

protected:
    void OnCreate() override;
    void OnEnable() override { SetAllDirty(); }
    // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Extra reasons to rebuild (a font atlas that was redone).
    virtual bool NeedsRebuild() const { return false; }

private:
    Color color_{1, 1, 1, 1};
    std::shared_ptr<Material> material_;
    CanvasRenderer* renderer_ = nullptr;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    Rect builtRect_{};
    VertexHelper scratch_;
};

// Rewrites the mesh of the graphic on its object after it was generated (shadows, outlines, ...).
class BaseMeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;

protected:
    void OnEnable() override { MarkGraphic(); }
    void OnDisable() override { MarkGraphic(); }
    void MarkGraphic();
};

// A copy of the mesh behind it, offset by effectDistance in effectColor.
class Shadow : public BaseMeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Appends a shifted copy of stream[start, end) in the effect colour.
    void ApplyShadow(std::vector<UIVertex>& stream, std::size_t start, std::size_t end, float x, float y) const;
};

// Four shadows, one to each diagonal, drawn behind the mesh.
class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

} // namespace engine::ui
