// A collider that names the situation of whoever is inside it, such as being in the church.
#pragma once

#include "core/presence/rich_presence_situation.h"
#include "engine/scene/component.h"

namespace pimlet {

class Collider;

class RichPresenceZone : public Component, public IRichPresenceSource {
public:
    // The enabled ones.
    static const std::vector<Ref<RichPresenceZone>>& All();

    void Describe(Fields& fields) override;

    RichPresenceSituation Situation() const { return m_situation; }

    // Inside, or within a centimetre of the surface.
    bool Contains(Vec3 position) const;
    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet& avatar) const override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    RichPresenceSituation m_situation = RichPresenceSituation::Church;
    Ref<Collider> m_collider;
};

} // namespace pimlet
