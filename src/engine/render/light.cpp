/*
 * Converts a light's authored settings into the LampLight that views work with. Enabled lights are
 * listed in the current RenderWorld, and disabling one removes it again.
 */
#include "engine/render/light.h"

#include "engine/content/fields.h"
#include "engine/render/render_world.h"

namespace pimlet {

void Light::Describe(Fields& fields) {
    fields("type", type)("color", color)("intensity", intensity)("range", range);
    fields("spotAngle", spotAngle)("innerSpotAngle", innerSpotAngle)("layers", layers);
    fields("shadowStrength", shadowStrength)("shadowNearPlane", shadowNearPlane)("softShadows", softShadows);
}

LampLight Light::ToLamp() const {
    LampLight lamp{Object().Position(), Object().Forward(), Vec3{color.ToLinear()} * intensity};
    // The floor keeps the range above zero even if content says 0.
    if (type != LightType::Directional) lamp.range = std::max(range, 0.01f);
    if (type == LightType::Spot) {
        // Half of the authored cone: 60 degrees gives cos 30, about 0.87. ShadowPass doubles it
        // back.
        lamp.outerCos = std::cos(Radians(spotAngle / 2));
        lamp.innerCos = std::cos(Radians(innerSpotAngle / 2));
        lamp.shadowStrength = shadowStrength;
        lamp.shadowNearPlane = shadowNearPlane;
        lamp.softShadows = softShadows;
    }
    return lamp;
}

void Light::OnEnable() {
    RenderWorld::Current().lights.emplace_back(this);
}

void Light::OnDisable() {
    std::erase(RenderWorld::Current().lights, Ref(this));
}

} // namespace pimlet
