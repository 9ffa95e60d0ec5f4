// Hides whatever stands between the editor's camera and the room: the near walls and what hangs on them, the ceiling,
// the building above, other rooms, and players outside. Nothing is moved or disabled, and all returns when this ends.
#pragma once

#include <map>

#include "decorator/rules/orbit_view.h"
#include "decorator/view/veil.h"

namespace pimlet {

class HouseInterior;
class NetworkedPimlet;

class ViewCulling {
public:
    static constexpr float FAR_CLIP_MARGIN = 1.5f;

    explicit ViewCulling(HouseInterior& interior);

    // The interior shows other pieces than before.
    void MarkFurnitureChanged() { m_furnitureCullDirty = true; }
    void Update(const OrbitView& view);
    bool IsInHiddenPiece(const SceneObject& object) const;

private:
    enum class CullKind { Wall, Ceiling, WallFurniture };

    struct CullPiece {
        Ref<SceneObject> Root;
        CullKind Kind = CullKind::Wall;
        Vec3 Position; // in the room's own space
        Vec3 Normal;   // into the room
        bool Hidden = false;
        Veil Cover;
    };

    void CacheShell();
    void AddShellPiece(SceneObject& part);
    void CacheFurnitureCulling();
    void UpdateCulling(CullPiece& piece, Vec3 camera) const;
    void HideOtherInteriors();
    void HideAboveZone();
    void UpdateOtherPlayersHidden(const OrbitView& view);
    SceneObject& Frame() const;

    Ref<HouseInterior> m_interior;
    std::vector<CullPiece> m_shellPieces, m_furniturePieces;
    bool m_furnitureCullDirty = true;
    Veil m_surroundings;
    std::map<Ref<NetworkedPimlet>, Veil> m_hiddenPlayers;
    double m_nextPlayerCullTime = 0;
};

} // namespace pimlet
