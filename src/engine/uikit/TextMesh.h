// A text in the world (names over pieces, labels on effects), drawn where the main camera sees its
// object: each frame it is placed on a screen overlay beneath the UI at its object's screen point,
// its lines characterSize world units tall, and hidden behind the camera.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace engine::ui {

class Text;

class TextMesh : public Behaviour {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 1; // world units per line
    // The label drawing it (nothing before the first frame).
    Text* label() const { return label_; }

protected:
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Text* label_ = nullptr;
    std::weak_ptr<SceneObject> labelObject_;
};

} // namespace engine::ui
