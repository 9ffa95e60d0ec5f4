// A texture that a camera draws into (Camera::RenderTo). Its pixels live on the graphics card only.
#pragma once

#include "engine/render/texture.h"

namespace pimlet {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int samples = 1) : Texture(width, height), m_samples(samples) {}

    int Samples() const { return m_samples; }

private:
    int m_samples;
};

} // namespace pimlet
