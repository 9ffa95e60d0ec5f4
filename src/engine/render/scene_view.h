// One picture's worth of the scene as plain values: what the components gather and the passes draw.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace pimlet {

enum class ShadowMode { Off, On, TwoSided, ShadowsOnly };

struct Drawable {
    MeshPtr mesh;
    std::vector<MaterialPtr> materials; // by section; the last one serves any further sections
    Mat4 toWorld{1};
    Bounds bounds;
    Color tint;
    PropertySet overrides;
    std::vector<Mat4> bones;
    ShadowMode shadows = ShadowMode::On;
    int layer = 0;
    float drawDistance = 0; // zero leaves it to the size on screen
    float detailReach = 1;  // below 1, its detail drops sooner with distance
    uint32_t stillId = 0;   // not zero while it is scenery, which has not changed since it got the number
};

// The open air. Colours may exceed 1.
struct Weather {
    Vec3 toSun = glm::normalize(Vec3{-0.58f, 0.68f, -0.45f});
    Color sun{0.87f, 0.78f, 0.61f};
    Color skyLight{0.71f, 0.76f, 0.88f};
    Color groundLight{0.84f, 0.77f, 0.74f};
    Color zenith = Color::FromRgb(0x4FA6EE);
    Color horizon = Color::FromRgb(0xB4E2F8);
    Color haze = Color::FromRgb(0xFBE9D0);
    float hazeStart = 55;
    float hazeHalfway = 620; // how much farther a thing is half hidden
    float cloudCover = 0.42f;
    float stars = 0; // how brightly they show
};

struct LampLight {
    Vec3 position;
    Vec3 direction = FORWARD;
    Vec3 color;          // linear, times the intensity
    float range = 0;     // zero for a directional light
    float outerCos = -2; // the defaults light all round
    float innerCos = -1;
    float shadowStrength = 0;
    float shadowNearPlane = 0.2f;
    bool softShadows = false;
};

struct AmbientBox {
    Mat4 fromWorld{1}; // to the cube from -1 to 1
    Color above;
    Color below;
    float sunShare = 0;
};

struct SceneView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 eye;
    Vec3 forward = FORWARD;
    uint32_t layerMask = ~0u;
    float time = 0;

    Weather weather;
    std::optional<Color> background;  // in place of the sky
    std::optional<Color> flatAmbient; // in place of sun, sky light, shadows and haze
    std::optional<AmbientBox> ambientBox;
    std::vector<LampLight> lamps; // the most important first

    std::vector<const Drawable*> drawables;
    uint64_t sceneryVersion = 0; // changes whenever a drawable starts or stops being scenery
    uint32_t firstStillId = 0;   // lower numbers will never be seen again

    Mat4 ViewProjection() const { return projection * view; }
};

} // namespace pimlet
