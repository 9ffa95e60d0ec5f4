/*
 * Creates and deletes OpenGL objects according to their kind, and passes ownership on by moving.
 * An id of 0 means that nothing is owned, and a name from an abandoned context is dropped without
 * a delete call.
 */
#include "engine/render/gpu/gl_name.h"

#include <utility>

namespace pimlet {

GlName::GlName(GlKind kind) : m_kind(kind) {
    switch (kind) {
        case GlKind::Buffer: glGenBuffers(1, &m_id); break;
        case GlKind::Texture: glGenTextures(1, &m_id); break;
        case GlKind::VertexArray: glGenVertexArrays(1, &m_id); break;
        case GlKind::Framebuffer: glGenFramebuffers(1, &m_id); break;
        case GlKind::Renderbuffer: glGenRenderbuffers(1, &m_id); break;
        case GlKind::Program: m_id = glCreateProgram(); break;
    }
}

GlName::GlName(GlName&& other) noexcept
    : m_kind(other.m_kind), m_id(std::exchange(other.m_id, 0)), m_context(other.m_context) {}

// The swap leaves the old object with `other`, whose destructor frees it, and does no harm on
// self-assignment.
GlName& GlName::operator=(GlName&& other) noexcept {
    std::swap(m_kind, other.m_kind);
    std::swap(m_id, other.m_id);
    std::swap(m_context, other.m_context);
    return *this;
}

GlName::~GlName() {
    // In a newer context the same number may belong to another object, which a delete would
    // destroy.
    if (!*this) return;
    switch (m_kind) {
        case GlKind::Buffer: glDeleteBuffers(1, &m_id); break;
        case GlKind::Texture: glDeleteTextures(1, &m_id); break;
        case GlKind::VertexArray: glDeleteVertexArrays(1, &m_id); break;
        case GlKind::Framebuffer: glDeleteFramebuffers(1, &m_id); break;
        case GlKind::Renderbuffer: glDeleteRenderbuffers(1, &m_id); break;
        case GlKind::Program: glDeleteProgram(m_id); break;
    }
}

} // namespace pimlet
