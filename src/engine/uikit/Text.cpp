/*
 * Holds the settings of a drawn text and turns them into quads. A setter stores its value and
 * flags the graphic dirty; later OnPopulateMesh gathers the settings, has generator_ lay the text
 * out and hands its vertices on, four at a time. The preferred sizes use the same settings with
 * measure_, so asking for a size leaves the drawn mesh alone.
 */
#include "engine/uikit/Text.h"

#include "engine/uikit/RectTransform.h"

namespace engine::ui {

void Text::SetText(const std::string& text) { Change(text_, text); }
void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == font_) return;
    // mainTexture comes from the font as well, so more than the vertices is flagged.
    font_ = std::move(font);
    SetAllDirty();
}
void Text::SetFontSize(int size) { Change(fontSize_, size); }
void Text::SetFontStyle(FontStyle style) { Change(fontStyle_, style); }
void Text::SetAlignment(TextAnchor anchor) { Change(alignment_, anchor); }
void Text::SetLineSpacing(float spacing) { Change(lineSpacing_, spacing); }
void Text::SetSupportRichText(bool on) { Change(richText_, on); }
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) { Change(horizontal_, mode); }
void Text::SetVerticalOverflow(VerticalWrapMode mode) { Change(vertical_, mode); }

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font_;
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.color = color();
    s.richText = richText_;
    s.textAnchor = alignment_;
    s.lineSpacing = lineSpacing_;
    s.horizontalOverflow = horizontal_;
    s.verticalOverflow = vertical_;
    s.generationExtents = extents;
    // Without a rectangle the settings keep their default pivot, the centre.
    if (auto* rt = rectTransform()) s.pivot = rt->pivot();
    return s;
}

float Text::preferredWidth() { return measure_.GetPreferredWidth(text_, GetGenerationSettings({})); }

float Text::preferredHeight() {
    // Only the width matters here: lines wrap at it, while the zero height cuts nothing because
    // GetPreferredHeight does not truncate.
    Vector2 size = rectTransform() ? rectTransform()->size() : Vector2{};
    return measure_.GetPreferredHeight(text_, GetGenerationSettings({size.x, 0}));
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    if (!font_) return;
    generator_.Populate(text_, GetGenerationSettings(rectTransform()->size()));
    // Read after Populate, which can itself make the atlas start over; an earlier reading would
    // leave NeedsRebuild true for a mesh just built.
    builtGeneration_ = font_->generation();
    const auto& v = generator_.verts();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        vh.AddUIVertexQuad({v[i], v[i + 1], v[i + 2], v[i + 3]});
    }
}

} // namespace engine::ui
