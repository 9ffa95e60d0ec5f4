// Marks for the cameras of trailer shots. The game itself never moves them.
#pragma once

#include "engine/scene/component.h"

namespace pimlet::Teaser {

class CameraPanning : public Component {};
class CameraZooming : public Component {};

} // namespace pimlet::Teaser
