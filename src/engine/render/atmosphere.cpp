/*
 * Loads a sky's size and weather from named fields, and keeps the component in the current render
 * world's list from enabling to disabling.
 */
#include "engine/render/atmosphere.h"

#include "engine/content/fields.h"
#include "engine/render/render_world.h"

namespace pimlet {

void Atmosphere::Describe(Fields& fields) {
    fields("size", m_size)("toSun", weather.toSun)("sun", weather.sun);
    fields("skyLight", weather.skyLight)("groundLight", weather.groundLight);
    fields("zenith", weather.zenith)("horizon", weather.horizon)("cloudCover", weather.cloudCover)("stars",
                                                                                                   weather.stars);
    fields("haze", weather.haze)("hazeStart", weather.hazeStart)("hazeHalfway", weather.hazeHalfway);
}

void Atmosphere::OnEnable() {
    // A loaded direction may have any length. One set after enabling is not normalised here.
    weather.toSun = Normalized(weather.toSun);
    RenderWorld::Current().atmospheres.emplace_back(this);
}

void Atmosphere::OnDisable() {
    std::erase(RenderWorld::Current().atmospheres, Ref(this));
}

} // namespace pimlet
