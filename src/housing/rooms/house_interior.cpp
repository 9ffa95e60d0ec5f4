/*
 * Spawns and clears a room's furniture, switches its shell, and answers whether a position lies
 * inside. A layout given to ShowLayout replaces the one before; in an open room it is spawned
 * piece by piece, and in a closed one it waits in m_waitingLayout until SetOpen shows it. The
 * finishes and the realtime lights are built on first use and then kept.
 */
#include "housing/rooms/house_interior.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "engine/content/fields.h"
#include "engine/net/net_transform.h"
#include "engine/physics/character/character_mover.h"
#include "engine/render/light.h"
#include "engine/render/light_volume.h"
#include "housing/decorator_hooks.h"
#include "housing/rooms/contact_shadow.h"
#include "housing/rooms/house_furniture.h"
#include "ui/settings/graphics_quality.h"

namespace pimlet {
namespace {

constexpr float ROOM_LIGHT_INTENSITY = 2;
constexpr float ROOM_LIGHT_RANGE = 6;
constexpr float ROOM_LIGHT_SPOT_ANGLE = 150;
constexpr float ROOM_LIGHT_INNER_SPOT_ANGLE = 70;
constexpr float ROOM_LIGHT_SHADOW_STRENGTH = 0.8f;
constexpr float ROOM_LIGHT_SHADOW_NEAR_PLANE = 0.2f;

// A piece of a default layout, as content writes it.
struct AuthoredPiece {
    void Describe(Fields& fields) { fields.Required("piece", key).Required("at", at)("turn", turn)("scale", scale); }

    std::string key;
    Vec3 at;
    float turn = 0;
    float scale = 1;
};

FurnitureItem ReadPiece(const Node& node) {
    const auto piece = node.As<AuthoredPiece>();
    const FurnitureDatabase* database = FurnitureDatabase::Instance();
    // Without a furniture database every piece fails here, so the database has to exist before
    // content with a default layout is read.
    const FurnitureData* data = database ? database->TryGetByKey(piece.key) : nullptr;
    if (!data) node["piece"].Fail("the furniture catalogue has no such piece");
    return FurnitureItem::Create(data->Id, piece.at, piece.turn, 0, piece.scale);
}

} // namespace

void ReadValue(const Node& node, HouseInterior::AuthoredLayout& layout) {
    // Emptied first, so that reading a second time replaces the list instead of adding to it.
    layout.items.clear();
    for (const Node& piece : node.Items()) layout.items.push_back(ReadPiece(piece));
}

void HouseInterior::Describe(Fields& fields) {
    fields("arrivalPoint", m_arrivalPoint)("center", m_center)("size", m_size)("maxItems", m_maxItems);
    fields("balconyArea", m_balconyArea)("balconyAreaSize", m_balconyAreaSize);
    fields("balconyArrivalPoint", m_balconyArrivalPoint)("defaultLayout", m_defaultLayout)("open", m_open);
}

LightVolume* HouseInterior::Volume() const {
    // Searches below this object first, then below each ancestor in turn, so the nearest volume
    // wins. Inactive ones count, because a closed room's shell is switched off.
    for (const SceneObject* object = &Object(); object; object = object->Parent()) {
        if (auto* volume = object->GetInChildren<LightVolume>(Inactive::Include)) return volume;
    }
    return nullptr;
}

std::vector<SceneObject*> HouseInterior::ShellRoots() const {
    std::vector<SceneObject*> roots;
    for (const Ref<SceneObject>& root : m_shellRoots) {
        if (root) roots.push_back(root.Get());
    }
    // Roots that were never found or have since been destroyed were skipped above, so this also
    // covers a list in which none is left.
    if (roots.empty() && Shell()) roots.push_back(Shell());
    return roots;
}

void HouseInterior::SetShellRoots(std::span<SceneObject* const> roots) {
    m_shellRoots.assign(roots.begin(), roots.end());
}

bool HouseInterior::Contains(Vec3 position) const {
    return LocalBounds().Expanded(CONTAINS_MARGIN).Contains(Object().ToLocalPoint(position)) || IsOnBalcony(position);
}

bool HouseInterior::IsOnBalcony(Vec3 position) const {
    if (!m_balconyArea) return false;
    const Vec3 half = m_balconyAreaSize / 2.0f;
    // The area's origin is the middle of the balcony floor. With the default size the box runs
    // from -1 to 1 in x, -1 to 2.5 in y and -0.8 to 0.8 in z; the margin is added only below.
    const Bounds area{{-half.x, -CONTAINS_MARGIN, -half.z}, {half.x, m_balconyAreaSize.y, half.z}};
    return area.Contains(m_balconyArea->ToLocalPoint(position));
}

bool HouseInterior::IsValidLocalPosition(Vec3 local, FurnitureSurface surface) const {
    // Tests the piece's position alone, not how far the piece reaches around it.
    return LocalBounds().Expanded(surface == FurnitureSurface::Wall ? WALL_RECESS_DEPTH : 0).Contains(local);
}

void HouseInterior::SetOpen(bool open) {
    m_open = open;
    if (SceneObject* shell = Shell()) shell->SetActive(open);
    // m_open must already be set, or ShowLayout would put the layout back to wait. The layout is
    // moved out of the member first, because ShowLayout begins by clearing m_waitingLayout and
    // would empty the very items it was given.
    if (open && !m_waitingLayout.empty()) ShowLayout(std::exchange(m_waitingLayout, {}));
}

void HouseInterior::ShowLayout(FurnitureSpan items) {
    // Clears a waiting layout too, so the latest call wins even while the room is closed. The
    // items must not be a view of m_waitingLayout.
    ClearLayout();
    if (!m_open) return m_waitingLayout.assign(items.begin(), items.end());
    for (int index = 0; index < std::ssize(items); ++index) SpawnPiece(items[index], index);
    if (!items.empty()) StartRoutine(PutDownLocalPlayerCo());
}

// A piece placed where the player stands would hold them inside it until they walked out. Each game moves its own
// player, so each puts down its own. After a frame, when the new pieces have joined the physics.
Routine HouseInterior::PutDownLocalPlayerCo() {
    co_await NextFrame();
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // Looked up after the wait, as the player may have gone by then. Somebody who is decorating is
    // left where they are.
    if (!pimlet || IHouseDecorator::IsDecorating()) co_return;
    if (pimlet->Character().Mover().StepOutOfScenery()) {
        if (auto* transform = pimlet->Object().Get<NetTransform>()) transform->Teleport();
    }
}

void HouseInterior::SpawnPiece(const FurnitureItem& item, int index) {
    const FurnitureData* data = FurnitureDatabase::Find(item.CatalogId);
    // A skipped piece leaves a gap in the numbering. If the second of three is unknown, m_shown
    // holds two pieces whose Index is 0 and 2, so a position in m_shown is not a position in the
    // layout.
    if (!data || !data->Prefab) return;
    if (!m_furnitureRoot) m_furnitureRoot = &Object().CreateChild("Furniture");

    SceneObject& piece = data->Spawn(m_furnitureRoot.Get());
    piece.SetLocalPosition(item.LocalPosition());
    piece.SetLocalRotation(item.LocalRotation());
    // A scale stored for a piece that is not resizable is ignored.
    if (item.Scale != FurnitureItem::SCALE_AS_BUILT && data->IsResizable()) piece.SetLocalScale(item.LocalScale());
    piece.Get<HouseFurniture>()->Index = index;
    if (data->Surface == FurnitureSurface::Floor) AddContactShadow(piece, *data);
    m_shown.push_back(&piece);
}

void HouseInterior::ClearLayout() {
    m_waitingLayout.clear();
    // The list is emptied before the loop, and pieces destroyed elsewhere in the meantime are
    // skipped.
    for (const Ref<SceneObject>& piece : std::exchange(m_shown, {})) {
        if (!piece) continue;
        // Switched off first, so that an old piece is out of the way of its replacement even if
        // its destruction is completed later.
        piece->SetActive(false);
        piece->Destroy();
    }
}

ShellFinishes& HouseInterior::Finishes() {
    // Created once, from the shell that is there at the first call, so the shell has to be in
    // place by then.
    if (!m_finishes) m_finishes.emplace(Shell());
    return *m_finishes;
}

void HouseInterior::SetRealtimeLights(bool on) {
    // Switching off lights that were never on builds nothing. The quality level is read at each
    // call, so a changed setting reaches the shadows only when this is called again.
    if (on && !m_realtimeLights) BuildRealtimeLights();
    if (!m_realtimeLights) return;
    m_realtimeLights->SetActive(on);
    for (Light* light : m_realtimeLights->GetAllInChildren<Light>())
        light->softShadows = GraphicsQuality::Level() == GraphicsQualityLevel::High;
}

void HouseInterior::BuildRealtimeLights() {
    m_realtimeLights = &Object().CreateChild("RealtimeLights");
    // Inactive lamps are included, so the lights can be built while the shell is off. Each lamp's
    // position and color are copied once; a lamp that changes afterwards is not followed.
    for (const Light* lamp : Object().GetAllInChildren<Light>(Inactive::Include)) {
        if (lamp->Object().Name() != CEILING_LIGHT_NAME) continue;
        SceneObject& object = m_realtimeLights->CreateChild("RealtimeLight");
        // A pitch of 90 degrees points the spot straight down, whichever way the lamp itself is
        // turned.
        object.SetPose(lamp->Object().Position(), FromEuler(90, 0, 0));
        Light& light = object.Add<Light>();
        light.type = LightType::Spot;
        light.color = lamp->color;
        light.intensity = ROOM_LIGHT_INTENSITY;
        light.range = ROOM_LIGHT_RANGE;
        light.spotAngle = ROOM_LIGHT_SPOT_ANGLE;
        light.innerSpotAngle = ROOM_LIGHT_INNER_SPOT_ANGLE;
        light.shadowStrength = ROOM_LIGHT_SHADOW_STRENGTH;
        light.shadowNearPlane = ROOM_LIGHT_SHADOW_NEAR_PLANE;
    }
}

} // namespace pimlet
