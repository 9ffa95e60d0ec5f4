/*
 * Blurs the bright parts of the picture down a ladder of ever smaller targets, then adds them back
 * up into the largest, whose texture is the result.
 */
#include "engine/render/gpu/bloom_pass.h"

#include "engine/render/gpu/gpu_texture.h"

namespace pimlet {
namespace {

constexpr float THRESHOLD = 1.25f; // above sunlit plaster

} // namespace

GLuint BloomPass::Spread(const FrameTarget& picture) {
    for (size_t rung = 0; rung < m_ladder.size(); ++rung) {
        // For 1280 x 720 the rungs are 320 x 180, 160 x 90, 80 x 45 and 40 x 22. The floor of 1
        // keeps a tiny picture from asking for an empty target.
        const IVec2 size = glm::max(picture.Size() / (4 << rung), 1);
        if (m_ladder[rung].Size() != size) m_ladder[rung] = FrameTarget::Color(size, GL_RGBA16F);
    }
    const ShaderProgram* program = m_device.BeginScreenPass("bloom.frag");
    if (!program) return 0;

    const auto blur = [&](const FrameTarget& from, const FrameTarget& to, float threshold, float weight) {
        to.Bind();
        BindTexture(UNIT_MAIN, from.TextureId());
        program->Set("u_blur", Vec4{1.0f / Vec2{from.Size()}, threshold, weight});
        m_device.DrawScreen();
    };
    blur(picture, m_ladder[0], THRESHOLD, 1);
    for (size_t rung = 1; rung < m_ladder.size(); ++rung) blur(m_ladder[rung - 1], m_ladder[rung], 0, 1);
    // The way up must add to what the way down left in each rung. Blending is still on at return.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (size_t rung = m_ladder.size() - 1; rung > 0; --rung) blur(m_ladder[rung], m_ladder[rung - 1], 0, 0.9f);
    return m_ladder[0].TextureId();
}

} // namespace pimlet
