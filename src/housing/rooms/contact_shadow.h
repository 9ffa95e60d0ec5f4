// The soft dark patch that grounds a piece of furniture.
#pragma once

#include <string_view>

namespace pimlet {

class SceneObject;
struct FurnitureData;

// Unlit and blended, in the vertices' colours.
inline constexpr std::string_view CONTACT_SHADOW_MATERIAL = "HouseContactShadow";

// Adds the child "ContactShadow", unless the piece is as flat as a rug.
void AddContactShadow(SceneObject& piece, const FurnitureData& data);

} // namespace pimlet
