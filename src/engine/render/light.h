// A lamp. The eight that matter most to a view are drawn, four of them with shadows. The sun belongs to the Atmosphere.
#pragma once

#include "engine/render/scene_view.h"
#include "engine/scene/component.h"

namespace pimlet {

// Spot and directional lights shine along their object's forward axis.
enum class LightType { Point, Spot, Directional };

class Light : public Component {
public:
    void Describe(Fields& fields) override;

    LampLight ToLamp() const;

    LightType type = LightType::Point;
    Color color;
    float intensity = 1;
    float range = 8;
    float spotAngle = 60; // the whole cone, in degrees
    float innerSpotAngle = 30;
    float shadowStrength = 0;     // 0 to 1; only a spot light casts shadows
    float shadowNearPlane = 0.2f; // what is closer, like the lamp's own shade, casts none
    bool softShadows = true;
    LayerMask layers = LayerMask::All(); // only cameras that see one of these use it

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pimlet
