// The graphics card's copy of a Texture, and the few texture operations that the passes share.
#pragma once

#include "engine/render/gpu/gl_name.h"

namespace pimlet {

class Texture;

// Each sampler name has a unit of its own, so that the lighting's maps stay bound for a whole view.
enum TextureUnit {
    UNIT_MAIN,
    UNIT_SECOND,
    UNIT_STILL_SHADOW,
    UNIT_MOVING_SHADOW,
    UNIT_LAMP_SHADOW,
    UNIT_HEIGHTS,
    UNIT_NOISE,
    UNIT_BONES,
    UNIT_SCRATCH
};

struct GpuTexture {
    GlName name;

    // Uploads what was written since the last call.
    static GLuint Of(Texture& texture);

    // How many of the finest levels a mipmapped texture leaves out.
    static inline int s_skippedLevels = 0;

private:
    void Create(const Texture& texture);

    int m_skippedLevels = 0;
};

// Makes a texture that clamps at its edges, and leaves it bound for further settings.
GlName CreateGlTexture(GLenum format, int width, int height, GLenum filter = GL_LINEAR, int levels = 1);

void BindTexture(int unit, GLuint texture);

} // namespace pimlet
