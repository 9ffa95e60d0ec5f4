// Replaces the scene with another from content/scenes/. Objects that are kept across scenes stay.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/signal.h"

namespace pimlet {

class SceneLoader {
public:
    // The scenes of the game are numbered by content/scenes.yaml.
    static std::string NameOf(int sceneIndex);

    // At once: only between frames.
    static void Load(std::string_view name);

    // Reads the files on another thread. The scene takes over at the end of the frame in which it is allowed to.
    static void LoadInBackground(std::string name);
    // Holds up this frame to build that scene's objects, so that taking over only has to activate them.
    static void BuildAhead();
    static void AllowActivation();
    static bool IsLoading();

    static const std::string& CurrentName();

    // After the new scene's objects are enabled, before they start.
    static Signal<>& Loaded();

    // For the frame loop.
    static void ActivateIfAllowed();
};

} // namespace pimlet
