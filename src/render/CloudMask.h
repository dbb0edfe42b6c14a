// The mask of a cloud image: a texture built from the textures of the image's child images at their
// places (coverage adds up where clouds overlap), given to the cloud material as "_Mask"; clouds are
// switched on and off one by one.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/resources/Texture.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"

namespace halvor {

struct ChildMap {
    bool active = true;
    engine::ui::Image* img = nullptr;
    engine::ui::RectTransform* rectTrans = nullptr;
};

class CloudMask : public engine::Behaviour {
public:
    float scale = 1; // UI units per mask pixel
    engine::ui::Image* cloudImg = nullptr;
    std::shared_ptr<engine::Texture> maskTex;
    std::vector<ChildMap> childMaps;
    int texWidth = 100;
    int texHeight = 100;
    bool isChange = false;

    void InitCloud();
    void UpdateMask();
    void SetCloudActive(int index, bool active);
};

} // namespace halvor
