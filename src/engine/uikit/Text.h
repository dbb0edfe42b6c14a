// A text drawn with a FreeType font (the CJK font unless another is set) through the text generator:
// size, style, alignment, line spacing, overflow modes and rich-text tags.
#pragma once
#include <memory>
#include <string>

#include "engine/uikit/Graphic.h"
#include "engine/uikit/TextGenerator.h"

namespace engine::ui {

// The settings are private and change through the setters, which keeps the mesh in step with them.
// Drawing and measuring use separate generators, and builtGeneration_ ties the mesh to the state
// of the font atlas it was built on.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return vertical_; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    float preferredWidth();
    float preferredHeight();
    // The generator of the last mesh: its lines, quads and visible count.
    const TextGenerator& cachedTextGenerator() const { return generator_; }
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;

    // Null without a font, in step with OnPopulateMesh, which then adds no quads.
    std::shared_ptr<Texture> mainTexture() const override { return font_ ? font_->atlas() : nullptr; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    // An atlas that starts over places its glyphs anew, so quads built on another generation carry
    // outdated texture coordinates. Fonts can be shared, so another text may cause this while
    // nothing here has changed.
    bool NeedsRebuild() const override { return font_ && font_->generation() != builtGeneration_; }

private:
    // An equal value returns early, so a caller may set the same thing each frame, as TextMesh
    // does, without a rebuild.
    template <class V> void Change(V& field, V value) {
        if (field == value) return;
        field = std::move(value);
        SetVerticesDirty();
    }

    std::string text_;
    std::shared_ptr<Font> font_ = Font::Default();
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool richText_ = true;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
    TextGenerator generator_;
    // Measuring overwrites a generator's items and line breaks, so it has one of its own and
    // generator_ stays as the last mesh left it.
    TextGenerator measure_;
    std::uint64_t builtGeneration_ = 0;
};

} // namespace engine::ui
