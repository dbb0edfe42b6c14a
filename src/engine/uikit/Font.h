// A FreeType face and the glyph atlas of what it has drawn: glyphs are rendered on first use at a
// pixel size (bold by emboldening the outline) into one RGBA texture, white with the coverage in
// alpha. When the atlas is full it starts over and bumps its generation, so texts lay out again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/resources/Texture.h"

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct Glyph {
    float advance = 0;                    // pen advance in pixels
    float left = 0, top = 0;              // bitmap offset from the pen (top: above the baseline)
    float width = 0, height = 0;          // bitmap size in pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas coordinates, v from the top
};

class Font {
public:
    static constexpr int AtlasSize = 1024;
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Nothing (and the reason) when FreeType cannot open the file.
    static std::shared_ptr<Font> Load(const std::string& name, const std::string& path, std::string* error = nullptr);
    // The CJK font every text uses unless it names another; nothing when it is not installed.
    static const std::shared_ptr<Font>& Default();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    const std::string& name() const { return name_; }

    // The glyph of a code point at a size, drawn into the atlas when new; a glyph without bitmap
    // for a missing code point.
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize, bool bold);
    // Line metrics at a pixel size.
    float Ascender(int pixelSize);
    float Descender(int pixelSize); // negative: below the baseline
    float LineHeight(int pixelSize);

    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    std::uint64_t generation() const { return generation_; }

private:
    Font(std::string name, void* library, void* face);
    void SetSize(int pixelSize);
    void ResetAtlas();
    bool Place(int w, int h, int& x, int& y);

    std::string name_;
    void* library_;
    void* face_;
    int currentSize_ = 0;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace engine::ui
