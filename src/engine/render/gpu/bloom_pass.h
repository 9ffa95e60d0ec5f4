// Spreads the light of whatever is brighter than white.
#pragma once

#include "engine/render/gpu/device.h"
#include "engine/render/gpu/frame_target.h"

namespace pimlet {

class BloomPass {
public:
    explicit BloomPass(Device& device) : m_device(device) {}

    // Gives the texture to add to the picture.
    GLuint Spread(const FrameTarget& picture);

private:
    Device& m_device;
    std::array<FrameTarget, 4> m_ladder;
};

} // namespace pimlet
