// The screenshot key: when A goes down, the screen at twice its resolution goes to the application
// data path + "/fileName11.png".
#pragma once
#include "engine/scene/Behaviour.h"

namespace halvor {

class Jietu : public engine::Behaviour {
public:
    static constexpr const char* FileName = "/fileName11.png";

protected:
    void OnFrame() override;
};

} // namespace halvor
