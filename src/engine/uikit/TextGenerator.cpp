/*
 * Turns a UTF-8 text into lines and textured quads in three passes over shared member buffers.
 * Parse strips the tags and leaves one styled item per character in items_, BreakLines groups
 * these into layout_, and Populate places the lines and emits vertices. The order is fixed, since
 * each pass reads what the one before it left. Measuring runs the first two passes only and sums
 * up layout_. Items keep their index in the source text, so lines and quads can be traced back to
 * it.
 */
#include "engine/uikit/TextGenerator.h"

#include <algorithm>
#include <cstdlib>

namespace engine::ui {
namespace {

// Code points of UTF-8 text; a malformed sequence gives U+FFFD for its first byte.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow, or -1 if it cannot start a
        // sequence. E4 B8 AD gives n = 2: the lead keeps its low four bits (4), each further byte
        // adds six, and the result is U+4E2D.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = n <= 0 ? c : c & (0x3F >> n);
        // A sequence cut off by the end of the string fails here, before the loop would read past
        // it.
        bool ok = n >= 0 && i + n < s.size() + (n == 0 ? 1 : 0);
        for (int k = 1; ok && k <= n; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

// One broad span from the CJK radicals to the fullwidth forms, so kana and Hangul break like
// ideographs. U+FFFD and code points above U+FFFF lie outside it.
bool IsCjk(char32_t cp) { return cp >= 0x2E80 && cp <= 0xFFEF; }

// Takes a lower-case colour name, #RRGGBB or #RRGGBBAA. On false, out is left untouched and the
// caller keeps the tag as plain text.
bool ParseColor(const std::u32string& v, Color32& out) {
    static const struct {
        const char32_t* name;
        Color32 color;
    } names[] = {{U"red", {255, 0, 0, 255}},       {U"green", {0, 128, 0, 255}},     {U"blue", {0, 0, 255, 255}},
                 {U"white", {255, 255, 255, 255}}, {U"black", {0, 0, 0, 255}},       {U"yellow", {255, 255, 0, 255}},
                 {U"cyan", {0, 255, 255, 255}},    {U"magenta", {255, 0, 255, 255}}, {U"grey", {128, 128, 128, 255}},
                 {U"gray", {128, 128, 128, 255}},  {U"orange", {255, 165, 0, 255}}};
    for (auto& n : names)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != U'#') return false;
    std::string hex;
    for (std::size_t i = 1; i < v.size(); ++i) {
        // isxdigit is defined only for unsigned char values and EOF, so wider code points are
        // swapped for a character that fails the test.
        if (!std::isxdigit(static_cast<int>(v[i] < 128 ? v[i] : 'g'))) return false;
        hex.push_back(static_cast<char>(v[i]));
    }
    unsigned long n = std::strtoul(hex.c_str(), nullptr, 16);
    // Six digits mean opaque: FF8000 becomes FF8000FF, which splits into 255, 128, 0, 255.
    if (hex.size() == 6) n = (n << 8) | 0xFF;
    out = {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
           static_cast<std::uint8_t>(n)};
    return true;
}

} // namespace

void TextGenerator::Parse(const std::string& text, const TextGenerationSettings& s) {
    items_.clear();
    std::vector<char32_t> cps = Decode(text);
    sourceLength_ = static_cast<int>(cps.size());
    // The first entry of each stack is the text's own setting. Closing tags pop only above it, so
    // back() is always valid. Bold and italic are counters instead, which lets their tags nest.
    std::vector<Color32> colors{Color32::From(s.color)};
    std::vector<int> sizes{s.fontSize};
    int bold = (s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic) ? 1 : 0;
    int italic = (s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic) ? 1 : 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (s.richText && cps[i] == U'<') {
            // The next '>' may belong to a later tag. In "<3 <b>x" the first try reads "3 <b",
            // which is no tag, so '<' stays as a character and the scan goes on to find <b>.
            auto close = std::find(cps.begin() + static_cast<long>(i), cps.end(), U'>');
            if (close != cps.end()) {
                std::u32string tag(cps.begin() + static_cast<long>(i) + 1, close);
                bool taken = true;
                if (tag == U"b")
                    ++bold;
                else if (tag == U"/b" && bold > 0)
                    --bold;
                else if (tag == U"i")
                    ++italic;
                else if (tag == U"/i" && italic > 0)
                    --italic;
                else if (tag == U"/color" && colors.size() > 1)
                    colors.pop_back();
                else if (tag == U"/size" && sizes.size() > 1)
                    sizes.pop_back();
                else if (tag.rfind(U"color=", 0) == 0) {
                    Color32 c;
                    taken = ParseColor(tag.substr(6), c);
                    if (taken) {
                        // The text's own alpha scales the tag's, so fading the text fades its
                        // coloured parts too: 255 under a text alpha of 128 gives 128. Using
                        // front() rather than back() keeps nested tags from multiplying it twice.
                        c.a = static_cast<std::uint8_t>(c.a * colors.front().a / 255);
                        colors.push_back(c);
                    }
                } else if (tag.rfind(U"size=", 0) == 0 && tag.size() > 5 && tag.size() < 9) {
                    // One to three digits get this far, so n is at most 999 and cannot overflow. A
                    // zero size is refused and the tag stays as text.
                    int n = 0;
                    for (std::size_t k = 5; k < tag.size() && taken; ++k) {
                        if (tag[k] < U'0' || tag[k] > U'9')
                            taken = false;
                        else
                            n = n * 10 + static_cast<int>(tag[k] - U'0');
                    }
                    if (taken && n > 0)
                        sizes.push_back(n);
                    else
                        taken = false;
                } else {
                    taken = false;
                }
                if (taken) {
                    // Stops on the '>', and the loop's own increment steps past it.
                    i = static_cast<std::size_t>(close - cps.begin());
                    continue;
                }
            }
        }
        items_.push_back({cps[i], static_cast<int>(i), colors.back(), sizes.back(), bold > 0, italic > 0});
    }
}

// Fills layout_ with item ranges, going greedily from left to right. There is always at least one
// line: an empty text gives one empty line, and a text ending in a newline gives an empty last
// one.
void TextGenerator::BreakLines(const TextGenerationSettings& s, bool wrap) {
    layout_.clear();
    Font& font = *s.font;
    const float limit = s.generationExtents.x;
    auto advance = [&](const Item& it) { return font.GetGlyph(it.cp, it.size, it.bold).advance; };
    auto close = [&](std::size_t begin, std::size_t end, int startChar) {
        Line line{begin, end};
        line.startCharIdx = startChar;
        // Trailing spaces stay in the line but not in its width; otherwise they would shift
        // centred and right-aligned text.
        std::size_t last = end;
        while (last > begin && items_[last - 1].cp == U' ') --last;
        int biggest = 0;
        for (std::size_t k = begin; k < end; ++k) biggest = std::max(biggest, items_[k].size);
        for (std::size_t k = begin; k < last; ++k) line.width += advance(items_[k]);
        // An empty line has no item to take a size from, so it gets the height of the base font
        // size.
        if (biggest == 0) biggest = s.fontSize;
        line.ascender = font.Ascender(biggest);
        line.height = font.LineHeight(biggest) * s.lineSpacing;
        layout_.push_back(line);
    };
    std::size_t start = 0, breakAt = 0;
    float x = 0;
    int startChar = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.cp == U'\n') {
            close(start, i, startChar);
            start = breakAt = i + 1;
            startChar = it.source + 1;
            x = 0;
            continue;
        }
        // A CJK character allows a break before it, and the check after the advance allows one
        // behind it.
        if (IsCjk(it.cp) && i > start) breakAt = i;
        float a = advance(it);
        // Needing i > start gives each wrapped line at least one item, even in a rectangle
        // narrower than a glyph. Spaces never start a wrap; they may hang over the edge.
        if (wrap && x + a > limit && i > start && it.cp != U' ') {
            // Cuts at the last allowed break, or right here when a single word fills the line.
            // With limit 50 and advances of 10, "aaa bbb" overflows at the second b: breakAt is 4,
            // so the first line has width 30 and the next starts at the first b.
            std::size_t cut = breakAt > start ? breakAt : i;
            close(start, cut, startChar);
            while (cut < items_.size() && items_[cut].cp == U' ') ++cut;
            start = breakAt = cut;
            startChar = cut < items_.size() ? items_[cut].source : sourceLength_;
            x = 0;
            // The items between the cut and i have moved to the new line, so their advances are
            // counted again.
            for (std::size_t k = start; k < i; ++k) x += advance(items_[k]);
        }
        x += a;
        if (it.cp == U' ' || IsCjk(it.cp)) breakAt = i + 1;
    }
    close(start, items_.size(), startChar);
}

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& s) {
    verts_.clear();
    lines_.clear();
    quadCharacters_.clear();
    visible_ = 0;
    if (!s.font) return false;
    // A glyph atlas that fills up in the middle starts over; lay out once more on the fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // GetGlyph can change the generation during layout, so it is noted first and compared at
        // the end of the pass.
        const std::uint64_t generation = s.font->generation();
        verts_.clear();
        lines_.clear();
        quadCharacters_.clear();
        visible_ = 0;
        Parse(text, s);
        BreakLines(s, s.horizontalOverflow == HorizontalWrapMode::Wrap);

        const float w = s.generationExtents.x, h = s.generationExtents.y;
        std::size_t kept = layout_.size();
        float total = 0;
        for (std::size_t l = 0; l < layout_.size(); ++l) {
            // Half a unit of slack keeps rounding from dropping a line that just fits. Three lines
            // of 20 in a height of 50 keep two, and total stays 40 for the vertical alignment
            // below.
            if (s.verticalOverflow == VerticalWrapMode::Truncate && total + layout_[l].height > h + 0.5f) {
                kept = l;
                break;
            }
            total += layout_[l].height;
        }
        // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2, row
        // 1. Reordering the enum would break this.
        const int column = static_cast<int>(s.textAnchor) % 3, row = static_cast<int>(s.textAnchor) / 3;
        // The origin is the pivot and y points up: a centred pivot in 200 by 50 gives left -100
        // and top 25.
        const float left = -s.pivot.x * w, top = (1 - s.pivot.y) * h;
        float y = row == 0 ? top : row == 1 ? top - (h - total) / 2 : top - h + total;
        for (std::size_t l = 0; l < kept; ++l) {
            const Line& line = layout_[l];
            lines_.push_back({line.startCharIdx, line.height, y});
            float x = column == 0 ? left : column == 1 ? left + (w - line.width) / 2 : left + w - line.width;
            const float baseline = y - line.ascender;
            for (std::size_t k = line.begin; k < line.end; ++k) {
                const Item& it = items_[k];
                const Glyph& g = s.font->GetGlyph(it.cp, it.size, it.bold);
                // Counts each character on a kept line, including spaces that draw nothing.
                ++visible_;
                // Glyphs without width add neither vertices nor an index, so entry q of
                // quadCharacters_ always matches the four vertices from q * 4.
                if (g.width > 0) {
                    const float x0 = x + g.left, x1 = x0 + g.width, y0 = baseline + g.top, y1 = y0 - g.height;
                    // Italics are made by shifting the top corners by a fifth of the glyph's
                    // height: 4 units for a height of 20. The advance does not change.
                    const float slant = it.italic ? g.height * 0.2f : 0.0f;
                    verts_.push_back({{x0 + slant, y0, 0}, it.color, {g.u0, g.v0}});
                    verts_.push_back({{x1 + slant, y0, 0}, it.color, {g.u1, g.v0}});
                    verts_.push_back({{x1, y1, 0}, it.color, {g.u1, g.v1}});
                    verts_.push_back({{x0, y1, 0}, it.color, {g.u0, g.v1}});
                    quadCharacters_.push_back(it.source);
                }
                x += g.advance;
            }
            y -= line.height;
        }
        // An unchanged generation means all quads refer to the same atlas. Otherwise the early
        // ones hold old coordinates and the pass runs again.
        if (s.font->generation() == generation) break;
    }
    return true;
}

std::vector<char32_t> TextGenerator::CodePoints(const std::string& text) { return Decode(text); }

// For "a<b>c" the quads belong to characters 0 and 4, so 4 gives quad 1 and 2, inside the tag,
// gives -1.
int TextGenerator::QuadOfCharacter(int characterIndex) const {
    // Quads follow the source order, so the search can halve.
    auto it = std::lower_bound(quadCharacters_.begin(), quadCharacters_.end(), characterIndex);
    return it != quadCharacters_.end() && *it == characterIndex ? static_cast<int>(it - quadCharacters_.begin()) : -1;
}

// Wrapping is off, so the extents play no part and only newlines end a line. The buffers Parse and
// BreakLines share with Populate are overwritten, but the vertices and lines of the last Populate
// stay.
float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& s) {
    if (!s.font) return 0;
    Parse(text, s);
    BreakLines(s, false);
    float width = 0;
    for (auto& l : layout_) width = std::max(width, l.width);
    return width;
}

// Adds up all lines, with no regard to vertical truncation, so the result can exceed the height of
// the extents.
float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& s) {
    if (!s.font) return 0;
    Parse(text, s);
    BreakLines(s, s.horizontalOverflow == HorizontalWrapMode::Wrap);
    float height = 0;
    for (auto& l : layout_) height += l.height;
    return height;
}

} // namespace engine::ui
