// Gives the image beside it a rounded rectangle as its sprite.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class UIRoundedImage : public Component {
public:
    void Describe(Fields& fields) override;
    void Apply();

private:
    void OnCreate() override { Apply(); }

    float m_radius = 10;
    float m_stroke = 0;
};

} // namespace pimlet
