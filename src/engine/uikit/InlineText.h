// A rich-text label with pictures on its lines: "<sprite=name>" in the text shows the named sprite,
// a square of the label's font size, where a character would stand; the text wraps around it
// like around any character. Pictures are child images, reused as the text changes.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Sprite.h"
#include "engine/uikit/Text.h"

namespace engine::ui {

class Image;

class InlineText : public Text {
public:
    // Sprites by the names the text uses; the resolver is asked for names not listed.
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::function<std::shared_ptr<Sprite>(const std::string&)> spriteResolver;

    // The text with its picture tags.
    const std::string& inlineText() const { return source_; }
    void SetInlineText(const std::string& text);

    struct Picture {
        std::string name;
        Image* image = nullptr;
        Rect area{};         // in the label's local space, set when the mesh is built
        bool placed = false; // false when the picture fell outside the shown lines
    };
    const std::vector<Picture>& pictures() const { return pictures_; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Sprite> Resolve(const std::string& name) const;
    std::string source_;
    std::vector<Picture> pictures_;
    std::vector<Image*> pool_;
};

} // namespace engine::ui
