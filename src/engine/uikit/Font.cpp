/*
 * Rasterises glyphs with FreeType and packs them into one square texture. GetGlyph is the way in:
 * a cache hit returns at once, otherwise it selects the size, renders the outline, asks Place for
 * a spot, copies the coverage and stores the metrics. The face holds a single current size, shared
 * by rendering and the line metrics, so each of them goes through SetSize first. When Place finds
 * no room, ResetAtlas empties texture and cache together, and the raised generation tells holders
 * of old coordinates that they are stale.
 */
#include "engine/uikit/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

#include "engine/scene/Log.h"

namespace engine::ui {
namespace {
FT_Face Face(void* f) { return static_cast<FT_Face>(f); }
// Bit 0 is bold, bits 1 to 23 the size, and the code point starts at bit 24, so the fields cannot
// overlap. For 0x41 at size 16 in bold this gives 0x41000021.
std::uint64_t Key(char32_t cp, int size, bool bold) {
    return (static_cast<std::uint64_t>(cp) << 24) | (static_cast<std::uint64_t>(size & 0x7FFFFF) << 1) | (bold ? 1 : 0);
}
} // namespace

Font::Font(std::string name, void* library, void* face) : name_(std::move(name)), library_(library), face_(face) {
    atlas_ = std::make_shared<Texture>(name_ + " atlas", AtlasSize, AtlasSize);
    ResetAtlas();
}

Font::~Font() {
    // The face goes first: closing the library destroys the faces still open in it, and the handle
    // would then dangle.
    FT_Done_Face(Face(face_));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Each font gets a FreeType library of its own. Until the Font exists nobody owns the handles, so
// the failure path after the library has started closes it by hand.
std::shared_ptr<Font> Font::Load(const std::string& name, const std::string& path, std::string* error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        if (error) *error = "FreeType does not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        if (error) *error = "cannot open font " + path;
        return nullptr;
    }
    return std::shared_ptr<Font>(new Font(name, library, face));
}

const std::shared_ptr<Font>& Font::Default() {
    // Initialised once, on the first call. A failed load is kept too: later calls return the same
    // empty pointer, without another attempt or log line.
    static const std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = Load("wqy-microhei", DefaultPath, &error);
        if (!f) Log::Error("Font: " + error);
        return f;
    }();
    return font;
}

void Font::SetSize(int pixelSize) {
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

float Font::Ascender(int pixelSize) {
    SetSize(pixelSize);
    // FreeType gives metrics in 26.6 fixed point, 64 units to the pixel: 928 becomes 14.5.
    return static_cast<float>(Face(face_)->size->metrics.ascender) / 64.0f;
}
float Font::Descender(int pixelSize) {
    SetSize(pixelSize);
    return static_cast<float>(Face(face_)->size->metrics.descender) / 64.0f;
}
float Font::LineHeight(int pixelSize) {
    SetSize(pixelSize);
    return static_cast<float>(Face(face_)->size->metrics.height) / 64.0f;
}

void Font::ResetAtlas() {
    auto& px = atlas_->pixels();
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // Colour is white even where nothing is drawn, since GetGlyph writes alpha alone.
        px[i] = px[i + 1] = px[i + 2] = 255;
        px[i + 3] = 0;
    }
    // This ends the life of every Glyph reference handed out before, so callers should copy what
    // they need before asking for another glyph.
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++generation_;
    atlas_->MarkChanged();
}

// Shelf packing with a pixel of space around each glyph so filtering never bleeds.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > AtlasSize || h + 2 > AtlasSize) return false;
    // The row is full, so a new shelf opens below the tallest glyph of this one. With shelfX_ at
    // 1000, a glyph 30 wide would need 1031 columns and moves down.
    if (shelfX_ + w + 1 > AtlasSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > AtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::uint64_t key = Key(codePoint, pixelSize, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    SetSize(pixelSize);
    FT_Face face = Face(face_);
    Glyph glyph;
    if (FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT) == 0) {
        if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&face->glyph->outline, pixelSize * 2); // 1/32 of the size, in 26.6
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            // Emboldening widens the outline but not the slot's advance, so the same 1/32 of the
            // size is added here: one pixel at size 32.
            glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f + (bold ? pixelSize / 32.0f : 0.0f);
            glyph.left = static_cast<float>(face->glyph->bitmap_left);
            glyph.top = static_cast<float>(face->glyph->bitmap_top);
            int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows), x = 0, y = 0;
            // A glyph without pixels, such as a space, keeps its advance and takes no atlas room.
            if (w > 0 && h > 0) {
                if (!Place(w, h, x, y)) {
                    ResetAtlas();
                    // In an empty atlas this fails only for a glyph over 1022 pixels on a side. It
                    // is cached with zero size, so it is not tried again until the next reset.
                    if (!Place(w, h, x, y)) return glyphs_[key] = glyph;
                }
                auto& px = atlas_->pixels();
                for (int row = 0; row < h; ++row)
                    for (int col = 0; col < w; ++col)
                        px[(static_cast<std::size_t>(y + row) * AtlasSize + x + col) * 4 + 3] =
                            bm.buffer[row * bm.pitch + col];
                atlas_->MarkChanged();
                glyph.width = static_cast<float>(w);
                glyph.height = static_cast<float>(h);
                glyph.u0 = static_cast<float>(x) / AtlasSize;
                glyph.v0 = static_cast<float>(y) / AtlasSize;
                glyph.u1 = static_cast<float>(x + w) / AtlasSize;
                glyph.v1 = static_cast<float>(y + h) / AtlasSize;
            }
        }
    }
    // Failed loads and renders are cached as well, with zero advance.
    return glyphs_[key] = glyph;
}

} // namespace engine::ui
