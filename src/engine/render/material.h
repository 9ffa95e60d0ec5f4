// How a surface looks: a shader, its properties and how it blends. Named materials are authored in
// content/materials (see docs/rendering.md) and shared, so change a Copy() of one.
#pragma once

#include <memory>

#include "engine/render/property_set.h"

namespace pimlet {

class Material;
class Node;
using MaterialPtr = std::shared_ptr<Material>;

enum class BlendMode { Opaque, Blended, Additive };

// Lower queues are drawn first. The sky comes between OPAQUE_QUEUE's neighbours and BLENDED_QUEUE's.
inline constexpr int OPAQUE_QUEUE = 2000;
inline constexpr int SKY_QUEUE = 2500;
inline constexpr int BLENDED_QUEUE = 3000;

class Material : public PropertySet {
public:
    // Empty when no material has the name. The empty name gives the everyday lit surface.
    static MaterialPtr Named(std::string_view name);

    MaterialPtr Copy(std::string copyName) const;

    std::string name;
    std::string shader = "lit";    // content/shaders/NAME.glsl
    std::string displace = "none"; // content/shaders/displace/NAME.glsl, which may move the vertices
    BlendMode blend = BlendMode::Opaque;
    int queue = OPAQUE_QUEUE;
    bool twoSided = false;
    bool depthTest = true;
    bool castsShadows = true; // only opaque surfaces ever do
    bool merges = false;      // scenery may be merged, which leaves the shader no local space
    float depthBias = 0;      // above zero, wins against other surfaces in the same plane
};

// As a field: a material's name, or a new material written in place.
void ReadValue(const Node& node, MaterialPtr& material);
// A list of them, or one alone.
void ReadValue(const Node& node, std::vector<MaterialPtr>& materials);

} // namespace pimlet
