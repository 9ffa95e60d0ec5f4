/*
 * Looks up scene objects for commands, throwing a Failure instead of returning null, and writes
 * points as text.
 */
#include "drive/objects.h"

#include "drive/command.h"
#include "engine/scene/scene.h"

namespace pimlet::drive {

SceneObject& ObjectNamed(std::string_view path) {
    SceneObject* object = Scene::FindObject(path);
    if (!object) throw Failure("there is no object named '{}'", path);
    return *object;
}

std::string PointText(Vec3 point) {
    // The point 1, 2.5, -0.25 becomes `1.000 2.500 -0.250`.
    return fmt::format("{:.3f} {:.3f} {:.3f}", point.x, point.y, point.z);
}

} // namespace pimlet::drive
