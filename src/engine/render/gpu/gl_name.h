// Owns one OpenGL object. Meshes and textures may outlive the context that they were drawn in, so a name
// knows which context it belongs to and counts as empty in any other.
#pragma once

#include <epoxy/gl.h>

namespace pimlet {

enum class GlKind { Buffer, Texture, VertexArray, Framebuffer, Renderbuffer, Program };

class GlName {
public:
    GlName() = default;
    explicit GlName(GlKind kind);
    GlName(GlName&& other) noexcept;
    GlName& operator=(GlName&& other) noexcept;
    ~GlName();

    GLuint Id() const { return m_id; }
    explicit operator bool() const { return m_id != 0 && m_context == s_context; }

    // Leaves every existing name to be freed with its context.
    static void AbandonAll() { ++s_context; }

private:
    static inline int s_context = 0;

    GlKind m_kind = GlKind::Buffer;
    GLuint m_id = 0;
    int m_context = s_context;
};

} // namespace pimlet
