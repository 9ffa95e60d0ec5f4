/*
 * Keeps an OpenGL copy of a Texture in step with its pixels. Of() creates the copy when there is
 * none in the current context, sends the range of changed rows, and adjusts the finest level that
 * may be sampled. Creation and uploads go through the scratch unit, so textures bound to the other
 * units stay in place.
 */
#include "engine/render/gpu/gpu_texture.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "engine/render/texture.h"

namespace pimlet {
namespace {

// A software rasteriser offers anisotropic filtering too, at many times the cost.
bool CanAffordAnisotropy() {
    const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return !renderer.starts_with("llvmpipe") && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
}

} // namespace

void BindTexture(int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

GlName CreateGlTexture(GLenum format, int width, int height, GLenum filter, int levels) {
    GlName texture(GlKind::Texture);
    BindTexture(UNIT_SCRATCH, texture.Id());
    glTexStorage2D(GL_TEXTURE_2D, levels, format, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Mipmap filtering needs more than one level; a single-level texture uses the same filter both
    // ways.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void GpuTexture::Create(const Texture& texture) {
    const TextureOptions& options = texture.Options();
    const unsigned longerSide = std::max(texture.Width(), texture.Height());
    // A full chain runs down to one pixel: a longer side of 256 has a bit width of 9, for the
    // levels 256, 128 and so on to 1.
    name = CreateGlTexture(options.format == TextureFormat::Rgba ? GL_RGBA8 : GL_R8, texture.Width(), texture.Height(),
                           options.smooth ? GL_LINEAR : GL_NEAREST, options.mipmaps ? std::bit_width(longerSide) : 1);
    m_skippedLevels = 0;
    if (options.repeat) {
        // This relies on CreateGlTexture() having left the new texture bound.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    if (options.mipmaps && CanAffordAnisotropy()) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8);
}

GLuint GpuTexture::Of(Texture& texture) {
    if (!texture.m_gpu) texture.m_gpu = std::make_shared<GpuTexture>();
    GpuTexture& gpu = *texture.m_gpu;
    if (!gpu.name) {
        gpu.Create(texture);
        // New storage holds no pixels yet, so all rows are marked as changed.
        texture.m_firstChangedRow = 0;
        texture.m_endChangedRow = texture.Height();
    }

    if (const int rows = texture.m_endChangedRow - texture.m_firstChangedRow; rows > 0) {
        const size_t start = static_cast<size_t>(texture.m_firstChangedRow) * texture.Width() * texture.PixelSize();
        BindTexture(UNIT_SCRATCH, gpu.name.Id());
        // Rows are tightly packed. With the default alignment of 4, a one-byte texture 5 pixels
        // wide would be read as if its rows took 8 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.m_firstChangedRow, texture.Width(), rows,
                        texture.PixelSize() == 4 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, &texture.Bytes()[start]);
        if (texture.Options().mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        // Puts the start past the end, so the row count is negative and the next call uploads
        // nothing unless rows are marked again.
        texture.m_firstChangedRow = texture.Height();
        texture.m_endChangedRow = 0;
    }

    if (texture.Options().mipmaps && gpu.m_skippedLevels != s_skippedLevels) {
        gpu.m_skippedLevels = s_skippedLevels;
        BindTexture(UNIT_SCRATCH, gpu.name.Id());
        // Level numbers count from the finest, so a value of 2 makes a 1024-pixel texture look at
        // most 256 pixels wide.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, s_skippedLevels);
    }
    return gpu.name.Id();
}

} // namespace pimlet
