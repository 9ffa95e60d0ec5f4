// A dummy figure that loops one clip and circles its home, for measuring what a crowd costs to draw.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace pimlet {

class PerfBot : public Component {
public:
    // The clip is one of the figure's own animator's. With none, the figure is left as it is.
    void Init(std::string_view clip, float wanderRadius, Vec3 home);

private:
    void OnUpdate() override;
    void Loop(std::string_view clip);

    float m_wanderRadius = 0;
    Vec3 m_home;
    float m_wanderPhase = 0;
    float m_wanderSpeed = 0;
};

} // namespace pimlet
