/*
 * Builds framebuffers from GlName handles and chooses which one receives the drawing. A
 * multisampled target keeps two: Bind() selects the sampled one, and Resolve() copies its colour
 * into the one that holds the readable texture. The helpers attach to whichever framebuffer is
 * bound at that moment, so the order of creation matters.
 */
#include "engine/render/gpu/frame_target.h"

#include <algorithm>

#include "engine/render/gpu/gpu_texture.h"

namespace pimlet {
namespace {

GlName CreateBoundFramebuffer() {
    GlName framebuffer(GlKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    return framebuffer;
}

GlName AttachRenderbuffer(GLenum attachment, GLenum format, glm::ivec2 size, int samples) {
    GlName buffer(GlKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Id());
    return buffer;
}

// Sample counts are listed from highest to lowest, so asking for one value gives the maximum.
int MostSamples(GLenum format) {
    GLint samples = 0;
    glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, 1, &samples);
    return samples;
}

} // namespace

FrameTarget FrameTarget::Into(GLuint texture, glm::ivec2 size) {
    FrameTarget target;
    target.m_size = size;
    target.m_framebuffer = CreateBoundFramebuffer();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return target;
}

FrameTarget FrameTarget::Color(glm::ivec2 size, GLenum format) {
    GlName texture = CreateGlTexture(format, size.x, size.y);
    FrameTarget target = Into(texture.Id(), size);
    target.m_texture = std::move(texture);
    return target;
}

FrameTarget FrameTarget::ColorAndDepth(glm::ivec2 size, GLenum format, int samples) {
    FrameTarget target = Color(size, format);
    // A request for 8 samples becomes 4 if the format allows no more. One sample or fewer becomes
    // 0, which makes plain storage and no second framebuffer.
    samples = samples > 1 ? std::min(samples, MostSamples(format)) : 0;
    if (samples > 0) {
        target.m_sampledFramebuffer = CreateBoundFramebuffer();
        target.m_sampledColor = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, format, size, samples);
    }
    // Lands in the sampled framebuffer if one was just made, and otherwise in the one that Color()
    // left bound.
    target.m_depth = AttachRenderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, size, samples);
    return target;
}

FrameTarget FrameTarget::Depth(int size, bool compared) {
    FrameTarget target;
    target.m_size = {size, size};
    target.m_texture = CreateGlTexture(GL_DEPTH_COMPONENT16, size, size, compared ? GL_LINEAR : GL_NEAREST);
    if (compared) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    target.m_framebuffer = CreateBoundFramebuffer();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.m_texture.Id(), 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, the draw and read buffers must be none, or some OpenGL versions
    // call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return target;
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, (m_sampledFramebuffer ? m_sampledFramebuffer : m_framebuffer).Id());
    glViewport(0, 0, m_size.x, m_size.y);
}

void FrameTarget::Resolve() const {
    if (!m_sampledFramebuffer) return;
    // Depth is not copied. The read and draw bindings differ afterwards, so Bind() must come
    // before any further drawing here.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sampledFramebuffer.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer.Id());
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace pimlet
