// One answer platform: its letter, its glowing rim and floor, how it shatters, and how it rises again.
#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace pimlet {

class Collider;
class Label;
class ParticleEmitter;
class Renderer;

class QuizPlatform : public Component {
public:
    static constexpr float AppearDuration = 0.6f;
    static constexpr float FlashDecay = 1.6f;

    void Describe(Fields& fields) override;

    Color Accent() const { return m_accent; }
    const std::string& Letter() const { return m_letter; }
    bool IsSolid() const { return m_solid; }

    void SetSolid(bool solid);
    // Each from 0 to 1. Progress is the share of the answer time that is left.
    void SetLook(float glow, float progress, float urgency);
    void Flash(float amount);
    void SetAccent(Color accent, std::string letter);

private:
    void OnCreate() override;
    void OnUpdate() override;
    void ApplyStaticLook();
    void Shatter();
    void Rise();
    void Glow();
    Color LetterColor() const { return Lerp(m_accent, Color::White(), 0.25f); }

    Ref<Collider> m_collider;
    Ref<SceneObject> m_visual;
    Ref<Renderer> m_rim, m_sigil;
    Ref<Label> m_letterText;
    Ref<ParticleEmitter> m_shatter;
    Color m_accent{0.3f, 0.7f, 1, 1};
    std::string m_letter = "A";
    float m_seed = 0;
    int m_shatterCount = 46;

    MaterialPtr m_rimMaterial, m_sigilMaterial;
    Vec3 m_visualBasePosition;
    bool m_solid = true;
    bool m_dirty = true;
    float m_glow = 0.5f;
    float m_progress = 1;
    float m_urgency = 0;
    float m_flash = 0;
    float m_appear = 1;
};

} // namespace pimlet
