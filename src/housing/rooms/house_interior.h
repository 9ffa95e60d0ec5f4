// One apartment's room: its volume, its arrival point and its default furniture, and whatever layout and finishes it
// is told to show. A room is closed until the player comes in, and then has no active shell and no furniture.
#pragma once

#include "core/messages/furniture_item.h"
#include "engine/base/bounds.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "housing/catalogues/furniture_database.h"
#include "housing/rooms/shell_finishes.h"

namespace pimlet {

class LightVolume;

class HouseInterior : public Component {
public:
    static constexpr std::string_view SHELL_NAME = "Shell";
    static constexpr std::string_view CEILING_LIGHT_NAME = "CeilingLight";
    static constexpr float WALL_RECESS_DEPTH = 0.3f;
    static constexpr float CONTAINS_MARGIN = 1;

    void Describe(Fields& fields) override;

    SceneObject& ArrivalPoint() const { return m_arrivalPoint ? *m_arrivalPoint : Object(); }
    SceneObject* BalconyArrivalPoint() const { return m_balconyArrivalPoint.Get(); }
    // Its bottom face is the floor.
    Bounds LocalBounds() const { return Bounds::Around(m_center, m_size); }
    int MaxItems() const { return m_maxItems; }
    const FurnitureLayout& DefaultLayout() const { return m_defaultLayout.items; }
    LightVolume* Volume() const;

    // Those that were set, or else the child "Shell".
    std::vector<SceneObject*> ShellRoots() const;
    void SetShellRoots(std::span<SceneObject* const> roots);

    // Whether somebody at this world position is in the apartment.
    bool Contains(Vec3 position) const;
    bool IsOnBalcony(Vec3 position) const;
    // Whether a piece may be there. One on a wall may sit in the wall's thickness.
    bool IsValidLocalPosition(Vec3 local, FurnitureSurface surface = FurnitureSurface::Floor) const;

    void SetOpen(bool open);
    // A closed room keeps the layout until it opens. Unknown pieces are left out.
    void ShowLayout(FurnitureSpan items);
    void ClearLayout();
    bool IsLayoutShown() const { return !m_shown.empty(); }
    const std::vector<Ref<SceneObject>>& ShownPieces() const { return m_shown; }

    void ApplyFinish(RoomFinishes finishes) { Finishes().Apply(finishes); }
    RoomFinishes ShownFinishes() { return Finishes().Applied(); }
    MaterialPtr GetOriginalMaterial(RoomSurface surface) { return Finishes().GetOriginalMaterial(surface); }

    // The pools of light under the ceiling lamps, on top of the room's even light.
    void SetRealtimeLights(bool on);

private:
    // In content, a list of {piece: key, at, turn, scale}.
    struct AuthoredLayout {
        FurnitureLayout items;
    };
    friend void ReadValue(const Node& node, AuthoredLayout& layout);

    void OnCreate() override { SetOpen(m_open); }
    void SpawnPiece(const FurnitureItem& item, int index);
    Routine PutDownLocalPlayerCo();
    SceneObject* Shell() const { return Object().FindChild(SHELL_NAME); }
    ShellFinishes& Finishes();
    void BuildRealtimeLights();

    Ref<SceneObject> m_arrivalPoint;
    Vec3 m_center{0, 1.5f, 0};
    Vec3 m_size{5, 3, 6};
    int m_maxItems = 40;
    Ref<SceneObject> m_balconyArea;
    Vec3 m_balconyAreaSize{2, 2.5f, 1.6f};
    Ref<SceneObject> m_balconyArrivalPoint;
    AuthoredLayout m_defaultLayout;
    bool m_open = false;

    FurnitureLayout m_waitingLayout;
    std::vector<Ref<SceneObject>> m_shown;
    std::vector<Ref<SceneObject>> m_shellRoots;
    Ref<SceneObject> m_furnitureRoot;
    Ref<SceneObject> m_realtimeLights;
    std::optional<ShellFinishes> m_finishes;
};

} // namespace pimlet
