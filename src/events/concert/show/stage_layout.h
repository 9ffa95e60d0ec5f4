// The stage's own frame, and the places in it that the show aims at and watches. Its z points at the audience.
#pragma once

#include "engine/base/bounds.h"
#include "engine/scene/scene_object.h"

namespace pimlet {

struct StageLayout {
    Ref<SceneObject> root;
    float floorHeight = 0.8f;
    Vec3 focusPoint{0, 1.8f, 5};
    Vec3 stageZoneCenter{0, 2, 1};
    Vec3 stageZoneSize{19, 4, 20};
    Vec3 crowdZoneCenter{0, 1.5f, 24};
    Vec3 crowdZoneSize{36, 6, 26};

    Bounds StageZone() const { return Bounds::Around(stageZoneCenter, stageZoneSize); }
    Bounds CrowdZone() const { return Bounds::Around(crowdZoneCenter, crowdZoneSize); }

    Vec3 StageWorld(Vec3 point) const { return root->ToWorldPoint(point); }
    Vec3 StageLocal(Vec3 worldPoint) const { return root->ToLocalPoint(worldPoint); }
    Vec3 StageDirection(Vec3 direction) const { return root->ToWorldDirection(direction); }
};

} // namespace pimlet
