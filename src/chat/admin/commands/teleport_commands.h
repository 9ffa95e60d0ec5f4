// The commands that move players: to each other, to the scene's preset places, and to locations saved on the way.
#pragma once

#include "chat/admin/command_call.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace pimlet {

class NetworkedPimlet;
class SceneObject;

class TeleportCommands {
public:
    static constexpr std::string_view DEFAULT_SAVED_LOCATION = "here";
    static constexpr float DEFAULT_GROUP_TELEPORT_RADIUS = 5;
    static constexpr float GROUP_TELEPORT_SPACING = 0.8f;

    struct Destination {
        std::string label;
        Vec3 position;
        Quat rotation;
    };

    // Where a group's members stand, in the destination's own frame: the first on it, the others in rings round it.
    static Vec3 GetGroupTeleportOffset(int slot);

    static void CmdTeleport(const CommandCall& call);
    static void CmdTeleportHere(const CommandCall& call);
    void CmdTeleportPlace(const CommandCall& call) const;
    void CmdTeleportGroup(const CommandCall& call) const;
    void CmdSaveLocation(const CommandCall& call);
    void CmdTeleportLocation(const CommandCall& call) const;

    std::vector<Ref<SceneObject>> Places;

private:
    std::optional<Destination> TryResolvePlace(const CommandCall& call) const;
    void ListPlaces(const CommandCall& call) const;
    void ListSavedLocations(const CommandCall& call) const;

    // In the order they were first saved, labelled in lower case.
    std::vector<Destination> m_savedLocations;
};

} // namespace pimlet
