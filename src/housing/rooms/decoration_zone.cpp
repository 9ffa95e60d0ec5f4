/*
 * Feeds the settings of a scene object to the HouseInterior on that same object, which is added if
 * absent. The shell roots are passed on at creation, the default layout at start, and the position
 * test borrows the room's bounds.
 */
#include "housing/rooms/decoration_zone.h"

#include "engine/content/fields.h"
#include "engine/scene/scene.h"
#include "housing/rooms/house_interior.h"

namespace pimlet {

std::vector<DecorationZone*> DecorationZone::All() {
    std::vector<DecorationZone*> zones = Scene::FindAll<DecorationZone>();
    std::erase_if(zones, [](const DecorationZone* zone) { return !zone->IsEnabled(); });
    return zones;
}

void DecorationZone::Describe(Fields& fields) {
    fields("title", m_title)("searchRoot", m_searchRoot)("shellPaths", m_shellPaths);
}

HouseInterior& DecorationZone::Interior() const {
    return Object().GetOrAdd<HouseInterior>();
}

void DecorationZone::OnCreate() {
    std::vector<SceneObject*> roots;
    // A path that finds nothing adds a null, which ShellRoots skips later; if none is left, it
    // falls back to the child "Shell".
    for (const std::string& path : m_shellPaths)
        roots.push_back(m_searchRoot ? m_searchRoot->FindChild(path) : nullptr);
    Interior().SetShellRoots(roots);
}

void DecorationZone::OnStart() {
    Interior().ShowLayout(Interior().DefaultLayout());
}

bool DecorationZone::Contains(Vec3 position) const {
    const Vec3 local = Object().ToLocalPoint(position);
    const Bounds room = Interior().LocalBounds();
    const float height = local.y - room.min.y;
    // The point is dropped to floor level first, so the bounds judge only x and z. Height is
    // judged apart: 0.5 below the floor still counts, 1.5 above it no longer does.
    return room.Contains({local.x, room.min.y, local.z}) && height >= -FLOOR_TOLERANCE && height < ABOVE_FLOOR;
}

} // namespace pimlet
