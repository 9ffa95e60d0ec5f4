// A box, usually a room, inside which its own even light replaces the sky's and the sun's. One is in use at a time.
#pragma once

#include "engine/render/scene_view.h"
#include "engine/scene/component.h"

namespace pimlet {

class LightVolume : public Component {
public:
    // The volume that was chosen. While none is, each view takes the nearest.
    static LightVolume* Current();
    static void SetCurrent(LightVolume* volume);

    // Any volume was enabled.
    static Signal<>& Appeared();

    void Describe(Fields& fields) override;

    Bounds WorldBounds() const;
    AmbientBox ToAmbientBox() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    // It should end inside the walls: beyond their inner faces, short of their outer ones.
    Vec3 m_center;
    Vec3 m_size{10, 4, 10};
    Color m_above{0.97f, 0.93f, 0.87f};
    Color m_below{0.82f, 0.76f, 0.72f};
    float m_sunShare = 0;
};

} // namespace pimlet
