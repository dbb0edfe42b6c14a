/*
 * Rearranges the glyph quads of a laid-out text into vertical columns running from right to left.
 * Each line the text generator produced becomes one column, and its characters become rows going
 * down. ModifyMesh works out the pitches and the starting corner and walks the characters;
 * MoveGlyph then shifts the four vertices of each quad.
 */
#include "ui/NewVirticalText.h"

#include "engine/scene/SceneObject.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/Text.h"

namespace halvor {

using engine::Vector3;

void NewVirticalText::ModifyMesh(engine::ui::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    auto* text = sceneObject()->GetComponent<engine::ui::Text>();
    if (!text || !text->rectTransform()) return;
    const int f = text->fontSize();
    const float fontSize = static_cast<float>(f);
    const engine::Vector2 size = text->rectTransform()->size();
    lineSpacing = text->lineSpacing() * fontSize;
    textSpacing = spacing * fontSize;
    WriteTextSpacing = writeSpacing * fontSize;
    WritetextLinespacing = WriteLinespacing * fontSize;
    // Centre of the first glyph, half a character in from the top right corner. The halving is in
    // whole numbers: a 200 by 100 rectangle with font size 25 gives 88 and 38.
    xOffset = size.x * 0.5f - static_cast<float>(f / 2);
    yOffset = size.y * 0.5f - static_cast<float>(f / 2);

    const engine::ui::TextGenerator& generator = text->cachedTextGenerator();
    const auto characters = engine::ui::TextGenerator::CodePoints(text->text());
    const auto& lines = generator.lines();
    const int total = static_cast<int>(characters.size());
    const bool tags = text->supportRichText();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ConcGram = static_cast<int>(k) + 1;
        const int begin = lines[k].startCharIdx;
        int end = k + 1 < lines.size() ? lines[k + 1].startCharIdx : total;
        // The break that ends a line (a newline or the space it wrapped at) stays where it is; a
        // character the line wrapped after without one is part of the column.
        if (k + 1 < lines.size() && end > begin) {
            const char32_t last = characters[static_cast<std::size_t>(end - 1)];
            // For "ab cd" wrapped at the space, the lines start at 0 and 3, so end drops from 3 to
            // 2.
            if (last == U'\n' || last == U' ' || last == U'\r') --end;
        }
        bool inTag = false;
        int row = 0;
        for (int i = begin; i < end && i < total; ++i) {
            const char32_t c = characters[static_cast<std::size_t>(i)];
            if (tags && c == U'<') inTag = true;
            if (inTag) {
                if (c == U'>') inTag = false;
                continue;
            }
            if (c == U'\n') continue;
            // The row advances even when no quad is moved, so a space inside a line leaves a gap;
            // skipped tag characters take no row.
            MoveGlyph(vh, generator.QuadOfCharacter(i), static_cast<int>(k), row++);
        }
    }
}

void NewVirticalText::MoveGlyph(engine::ui::VertexHelper& vh, int quad, int column, int row) const {
    if (quad < 0 || vh.currentVertCount() < 4 * (quad + 1)) return; // nothing drawn (a space)
    // With WriteLine 3, columns 0 and 1 use the normal pitches and those from 2 on use the Write
    // ones.
    const bool normal = column + 1 < WriteLine;
    const float rowPitch = normal ? textSpacing : WriteTextSpacing,
                colPitch = normal ? lineSpacing : WritetextLinespacing;
    engine::ui::UIVertex a, c;
    vh.PopulateUIVertex(a, 4 * quad);
    vh.PopulateUIVertex(c, 4 * quad + 2);
    // Vertices 0 and 2 are opposite corners, so their midpoint is the glyph's centre. Moving all
    // four by the same amount keeps its size and shape.
    const Vector3 centre = (a.position + c.position) * 0.5f;
    const Vector3 place{xOffset - colPitch * static_cast<float>(column), yOffset - rowPitch * static_cast<float>(row),
                        0};
    for (int v = 4 * quad; v < 4 * quad + 4; ++v) {
        engine::ui::UIVertex vertex;
        vh.PopulateUIVertex(vertex, v);
        vertex.position = vertex.position - centre + place;
        vh.SetUIVertex(vertex, v);
    }
}

} // namespace halvor
