// Lays out a text in a rectangle: rich-text tags (<color>, <size>, <b>, <i>), wrapping (at spaces,
// and anywhere between CJK characters), truncation of lines that do not fit, alignment and line
// spacing. Gives the glyph quads (corners top-left, top-right, bottom-right, bottom-left, in the
// rectangle's local space), the lines with their first character index, the count of characters
// shown and the preferred size.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/uikit/Font.h"
#include "engine/uikit/UIVertex.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color{1, 1, 1, 1};
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 generationExtents{};
    Vector2 pivot{0.5f, 0.5f};
};

struct UILineInfo {
    int startCharIdx = 0; // code point index in the source text, tags included
    float height = 0;
    float topY = 0; // local y of the line's top
};

class TextGenerator {
public:
    // False when there is no font.
    bool Populate(const std::string& text, const TextGenerationSettings& settings);
    // Four per drawn glyph.
    const std::vector<UIVertex>& verts() const { return verts_; }
    const std::vector<UILineInfo>& lines() const { return lines_; }
    // The source character index (code points, tags included) of each quad, in quad order.
    const std::vector<int>& quadCharacters() const { return quadCharacters_; }
    // The quad of a source character, or -1 when it draws none (tags, spaces, cut-off text).
    int QuadOfCharacter(int characterIndex) const;
    int characterCountVisible() const { return visible_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }

    // The code points of a UTF-8 text, as character indices count them.
    static std::vector<char32_t> CodePoints(const std::string& text);

    // The width of the longest line unwrapped, and the height of every line wrapped at the width.
    float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
    float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);

private:
    struct Item {
        char32_t cp;
        int source;
        Color32 color;
        int size;
        bool bold, italic;
    };
    struct Line {
        std::size_t begin, end; // items
        float width = 0, ascender = 0, height = 0;
        int startCharIdx = 0;
    };
    void Parse(const std::string& text, const TextGenerationSettings& s);
    void BreakLines(const TextGenerationSettings& s, bool wrap);

    std::vector<Item> items_;
    std::vector<Line> layout_;
    std::vector<UIVertex> verts_;
    std::vector<UILineInfo> lines_;
    std::vector<int> quadCharacters_;
    int visible_ = 0;
    int sourceLength_ = 0;
};

} // namespace engine::ui
