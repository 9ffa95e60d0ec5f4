// The scene's sun, sky and haze. A scene without one has a warm afternoon. One with a `size` holds only while the
// camera is inside that box, which gives a far-off place a sky of its own.
#pragma once

#include "engine/render/scene_view.h"
#include "engine/scene/component.h"

namespace pimlet {

class Atmosphere : public Component {
public:
    void Describe(Fields& fields) override;

    bool IsLocal() const { return m_size.has_value(); }
    bool Covers(Vec3 point) const { return !m_size || Bounds::Around(Object().Position(), *m_size).Contains(point); }

    Weather weather;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::optional<Vec3> m_size;
};

} // namespace pimlet
