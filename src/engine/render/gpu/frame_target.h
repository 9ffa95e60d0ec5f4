// Something to draw into: a colour texture, a depth buffer, or both.
#pragma once

#include <glm/vec2.hpp>

#include "engine/render/gpu/gl_name.h"

namespace pimlet {

class FrameTarget {
public:
    FrameTarget() = default;

    static FrameTarget Color(glm::ivec2 size, GLenum format);
    // With more than one sample, Resolve() must come between drawing and reading.
    static FrameTarget ColorAndDepth(glm::ivec2 size, GLenum format, int samples);
    // A `compared` depth texture is read by a shadow sampler.
    static FrameTarget Depth(int size, bool compared);
    // Draws into a texture that someone else owns.
    static FrameTarget Into(GLuint texture, glm::ivec2 size);

    void Bind() const;
    void Resolve() const;

    GLuint TextureId() const { return m_texture.Id(); }
    glm::ivec2 Size() const { return m_size; }

private:
    glm::ivec2 m_size{0};
    GlName m_framebuffer;
    GlName m_texture;
    GlName m_depth;
    GlName m_sampledFramebuffer;
    GlName m_sampledColor;
};

} // namespace pimlet
