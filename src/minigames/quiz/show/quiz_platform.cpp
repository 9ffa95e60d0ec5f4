/*
 * Keeps a platform's footing and look in step. Setters record the wanted state, and OnUpdate turns
 * it into a pose through Rise and material values through Glow, mostly when something is marked
 * dirty. While the platform is not solid OnUpdate returns at once, so pending changes wait until
 * it is solid again. OnCreate must run before SetAccent or OnUpdate, because it makes the
 * materials they write to.
 */
#include "minigames/quiz/show/quiz_platform.h"

#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_emitter.h"
#include "minigames/quiz/show/show_helpers.h"

namespace pimlet {
namespace {

constexpr Color DARK_SHARD{0.07f, 0.09f, 0.16f, 1};
constexpr float RISE_HEIGHT = 1.2f;
constexpr float SIGIL_RADIUS = 0.7f;

// Gives 0 at x = 0 and 1 at x = 1 but overshoots in between: x = 0.5 gives 1 - 0.3 + 0.35 = 1.05.
// The platform thus rises slightly too high and settles back.
float EaseOutBack(float x) {
    const float left = x - 1;
    return 1 + 2.4f * left * left * left + 1.4f * left * left;
}

} // namespace

void QuizPlatform::Describe(Fields& fields) {
    fields.Required("collider", m_collider).Required("visual", m_visual);
    fields("rim", m_rim)("sigil", m_sigil)("letterText", m_letterText)("shatter", m_shatter);
    fields("accent", m_accent)("letter", m_letter)("seed", m_seed)("shatterCount", m_shatterCount);
}

void QuizPlatform::OnCreate() {
    // The copies come first, since ApplyStaticLook writes to them and a shared material would
    // recolour other renderers too.
    m_rimMaterial = TakeOwnMaterial(m_rim);
    m_sigilMaterial = TakeOwnMaterial(m_sigil);
    m_visualBasePosition = m_visual->LocalPosition();
    ApplyStaticLook();
}

void QuizPlatform::SetAccent(Color accent, std::string letter) {
    m_accent = accent;
    m_letter = std::move(letter);
    ApplyStaticLook();
}

void QuizPlatform::ApplyStaticLook() {
    m_sigilMaterial->SetColor("_Color", m_accent * 1.15f);
    m_sigilMaterial->SetColor("_Color2", Lerp(m_accent, Color::White(), 0.55f) * 1.3f);
    m_sigilMaterial->SetVector("_Shape", {0, m_seed, SIGIL_RADIUS, 1});
    if (m_letterText) {
        m_letterText->SetText(m_letter);
        m_letterText->color = LetterColor();
    }
    if (m_shatter) m_shatter->style.colors = {DARK_SHARD, m_accent.Brightened(1.6f)};
    m_dirty = true;
}

void QuizPlatform::SetSolid(bool solid) {
    // Repeating the current state neither shatters the platform twice nor restarts its rise.
    if (solid == m_solid) return;
    m_solid = solid;
    m_collider->SetEnabled(solid);
    m_visual->SetActive(solid);
    if (!solid) return Shatter();
    m_appear = 0;
    Flash(0.8f);
}

void QuizPlatform::Shatter() {
    if (!m_shatter) return;
    m_shatter->Object().SetLocalPosition({0, 0.4f, 0});
    m_shatter->Emit(m_shatterCount);
}

void QuizPlatform::SetLook(float glow, float progress, float urgency) {
    if (Approximately(glow, m_glow) && Approximately(progress, m_progress) && Approximately(urgency, m_urgency)) return;
    m_glow = glow;
    m_progress = progress;
    m_urgency = urgency;
    m_dirty = true;
}

void QuizPlatform::Flash(float amount) {
    // A weaker flash does not cut a stronger one short.
    m_flash = std::max(m_flash, amount);
    m_dirty = true;
}

void QuizPlatform::OnUpdate() {
    if (!m_solid) return;
    // Read before m_appear advances, so the frame that reaches 1 still calls Rise and leaves the
    // visual at its base position.
    const bool rising = m_appear < 1;
    m_appear = std::min(m_appear + Clock::DeltaTime() / AppearDuration, 1.0f);
    if (m_flash > 0) {
        m_flash = std::max(m_flash - FlashDecay * Clock::DeltaTime(), 0.0f);
        m_dirty = true;
    }

    if (rising) Rise();
    const bool changing = m_dirty || m_urgency > 0;
    // While the sigil is out of view m_dirty stays set, so the look catches up once it is seen.
    if (rising || (changing && m_sigil && m_sigil->IsVisible())) Glow();
}

void QuizPlatform::Rise() {
    const float risen = EaseOutBack(m_appear);
    m_visual->SetLocalPosition(m_visualBasePosition - UP * ((1 - risen) * RISE_HEIGHT));
    m_visual->SetLocalScale(Vec3{Lerp(0.72f, 1.0f, risen)});
}

void QuizPlatform::Glow() {
    // Beats at 10 radians a second when calm and 24 at full urgency, where it adds up to 0.45 to
    // the flash.
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(Clock::Time() * (m_urgency * 14 + 10)));
    const float flash = Clamp01(m_flash + pulse * m_urgency * 0.45f);
    m_sigilMaterial->SetVector("_Params", {m_glow, m_progress, flash, 1});
    // The last value is full at m_appear = 1 / 1.4, about 0.43 seconds into the 0.6 of the rise.
    m_sigilMaterial->SetVector("_Shape", {0, m_seed, SIGIL_RADIUS, SmoothStep(0, 1, 1.4f * m_appear)});

    const Color rim = Lerp(m_accent, Color::White(), 0.7f * flash);
    m_rimMaterial->SetColor("_BaseColor", rim * (flash * 1.2f + m_glow * 1.05f + 0.35f));
    if (m_letterText) m_letterText->color = LetterColor().WithAlpha(Lerp(0.35f, 1.0f, m_glow));
    m_dirty = false;
}

} // namespace pimlet
