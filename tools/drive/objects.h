// Finding scene objects and writing their figures, for any command.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace pimlet {
class SceneObject;
}

namespace pimlet::drive {

// By name or by the end of a path, active or not. A Failure when there is none.
SceneObject& ObjectNamed(std::string_view path);

// "x y z", as commands take a point.
std::string PointText(Vec3 point);

} // namespace pimlet::drive
