// A mesh effect on a UI text that sets it in vertical columns: each laid-out line becomes a column,
// the first one rightmost, characters running down it; rich-text tags are skipped. Lines from
// WriteLine on use a second pair of pitches (a signature block in another rhythm).
#pragma once
#include <cstdint>

#include "engine/uikit/Graphic.h"

namespace halvor {

class NewVirticalText : public engine::ui::BaseMeshEffect {
public:
    float spacing = 1;
    std::int32_t WriteLine = 0;
    float writeSpacing = 0;
    float WriteLinespacing = 1;
    std::int32_t ConcGram = 0;
    float WriteTextSpacing = 0;
    float WritetextLinespacing = 0;
    float lineSpacing = 1;
    float textSpacing = 1;
    float xOffset = 0, yOffset = 0;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

private:
    void MoveGlyph(engine::ui::VertexHelper& vh, int quad, int column, int row) const;
};

} // namespace halvor
