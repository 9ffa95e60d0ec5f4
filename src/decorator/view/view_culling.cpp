/*
 * Decides what to hide from the editor's camera and lets Veils do the hiding. The constructor
 * sorts the room's shell into walls and ceiling pieces and covers the surroundings once. Update
 * then compares the camera with each piece, after renewing the list of wall furniture if it was
 * marked as changed, and checks other players at a slower pace. Pieces are stored and compared in
 * the room's own space, players in world space.
 */
#include "decorator/view/view_culling.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "housing/rooms/decoration_zone.h"
#include "housing/rooms/house_furniture.h"
#include "housing/rooms/house_interior.h"

namespace pimlet {
namespace {

constexpr float SHELL_FLAT_HEIGHT = 0.6f, CEILING_TILE_MIN_HEIGHT = 2.5f;
constexpr float CEILING_HIDE_MARGIN = 0.05f, WALL_HIDE_MARGIN = 0.05f;
constexpr std::string_view PENDANT_NAME_PREFIX = "Lamp_02";
constexpr float ZONE_CUT_BELOW_CEILING = 0.15f, ZONE_CUT_MARGIN = 1;
constexpr float ZONE_CUT_MARGIN_CORE = 4; // towards -x, where a building has its stairs and elevator
constexpr double PLAYER_CULL_INTERVAL = 0.25;
constexpr float PLAYER_CULL_MARGIN = 5;

Bounds DrawnBounds(const SceneObject& object) {
    Bounds bounds;
    for (const auto* renderer : object.GetAllInChildren<Renderer>(Inactive::Include)) {
        bounds.Include(renderer->WorldBounds());
    }
    return bounds;
}

} // namespace

ViewCulling::ViewCulling(HouseInterior& interior) : m_interior(&interior) {
    CacheShell();
    HideOtherInteriors();
    if (Frame().Get<DecorationZone>()) HideAboveZone();
}

SceneObject& ViewCulling::Frame() const {
    return m_interior->Object();
}

void ViewCulling::CacheShell() {
    for (const SceneObject* root : m_interior->ShellRoots()) {
        for (SceneObject* part : root->Children()) AddShellPiece(*part);
    }
}

void ViewCulling::AddShellPiece(SceneObject& part) {
    const Bounds bounds = DrawnBounds(part);
    // A part that draws nothing needs no culling.
    if (bounds.IsEmpty()) return;
    const Vec3 position = Frame().ToLocalPoint(part.Position());
    // A flat part that lies low, such as a floor tile, matches neither branch below and is never
    // hidden.
    const bool isFlat = bounds.Size().y < SHELL_FLAT_HEIGHT;

    if (part.Name().starts_with(PENDANT_NAME_PREFIX) || (isFlat && position.y > CEILING_TILE_MIN_HEIGHT)) {
        // From its lowest point up, or a lamp's shade would fill the view of a camera just under the ceiling.
        const float ceilingLine = m_interior->LocalBounds().max.y - CEILING_HIDE_MARGIN;
        // With the room's top at 3, a lamp that hangs down to 2.2 hides once the camera is above
        // 2.2, and a tile at 3 already above 2.95.
        const float lowest = std::min(Frame().ToLocalPoint(bounds.min).y, ceilingLine);
        m_shellPieces.push_back({&part, CullKind::Ceiling, UP * lowest});
    } else if (const Vec3 normal = Normalized(Horizontal(Frame().ToLocalDirection(-part.Right()))); !isFlat) {
        // This relies on shell walls being placed with their right side pointing out of the room.
        m_shellPieces.push_back({&part, CullKind::Wall, position, normal});
    }
}

void ViewCulling::CacheFurnitureCulling() {
    // Destroying the old entries lifts their veils, so every piece starts out visible. Update runs
    // the culling right after this, which hides again what must be hidden.
    m_furniturePieces.clear();
    for (const Ref<SceneObject>& piece : m_interior->ShownPieces()) {
        const FurnitureData* data = FurnitureDatabase::Find(piece->Get<HouseFurniture>()->CatalogId);
        if (!data || data->Surface != FurnitureSurface::Wall) continue;
        m_furniturePieces.push_back({piece, CullKind::WallFurniture, Frame().ToLocalPoint(piece->Position()),
                                     Frame().ToLocalDirection(piece->Forward())});
    }
}

void ViewCulling::Update(const OrbitView& view) {
    if (std::exchange(m_furnitureCullDirty, false)) CacheFurnitureCulling();
    for (CullPiece& piece : m_shellPieces) UpdateCulling(piece, view.Position());
    for (CullPiece& piece : m_furniturePieces) UpdateCulling(piece, view.Position());

    // Going through all players is limited to four times a second; the pieces above are checked on
    // every call.
    if (Clock::UnscaledTime() < m_nextPlayerCullTime) return;
    m_nextPlayerCullTime = Clock::UnscaledTime() + PLAYER_CULL_INTERVAL;
    UpdateOtherPlayersHidden(view);
}

// A wall hides only when the camera is more than 0.05 behind it, wall furniture as soon as the
// camera is behind its position. At -0.03 a wall still shows while a picture in the same plane is
// hidden.
void ViewCulling::UpdateCulling(CullPiece& piece, Vec3 camera) const {
    const float inFront = glm::dot(camera - piece.Position, piece.Normal);
    const bool hidden = piece.Kind == CullKind::Ceiling
                            ? camera.y > piece.Position.y
                            : inFront < (piece.Kind == CullKind::Wall ? -WALL_HIDE_MARGIN : 0);
    // The veil is touched only when the state changes, not on every update.
    if (hidden == std::exchange(piece.Hidden, hidden) || !piece.Root) return;
    if (hidden) {
        piece.Cover.Cover(*piece.Root);
    } else {
        piece.Cover.Lift();
    }
}

// Answers from the state that the last Update left; before the first one nothing counts as hidden.
bool ViewCulling::IsInHiddenPiece(const SceneObject& object) const {
    const auto hides = [&](const CullPiece& piece) {
        return piece.Hidden && piece.Root && object.IsInside(*piece.Root);
    };
    return std::ranges::any_of(m_shellPieces, hides) || std::ranges::any_of(m_furniturePieces, hides);
}

void ViewCulling::HideOtherInteriors() {
    for (const HouseInterior* other : Scene::FindAll<HouseInterior>()) {
        if (other != m_interior.Get()) m_surroundings.Cover(other->Object());
    }
}

// The region starts 0.15 below the room's top and has no upper end. With a room from x = 0 and a
// top at 3, it begins at x = -4 and y = 2.85.
void ViewCulling::HideAboveZone() {
    const Bounds room = m_interior->LocalBounds();
    Bounds above = room.Expanded(ZONE_CUT_MARGIN);
    above.min.x = room.min.x - ZONE_CUT_MARGIN_CORE;
    above.min.y = room.max.y - ZONE_CUT_BELOW_CEILING;
    above.max.y = std::numeric_limits<float>::max();

    for (Renderer* renderer : Scene::FindAll<Renderer>()) {
        // The room's own ceiling comes and goes with the camera's height.
        if (renderer->Object().IsInside(Frame())) continue;
        const Bounds bounds = renderer->WorldBounds();
        // The middle of the underside decides, so something tall that starts beside the room and
        // rises past its ceiling stays visible.
        const Vec3 foot = Horizontal(bounds.Center()) + UP * bounds.min.y;
        if (!bounds.IsEmpty() && above.Contains(Frame().ToLocalPoint(foot))) m_surroundings.Cover(*renderer);
    }
}

void ViewCulling::UpdateOtherPlayersHidden(const OrbitView& view) {
    const Vec3 camera = Frame().ToWorldPoint(view.Position());
    // Players beyond this reach are skipped and keep whatever state they had.
    const float reach = view.GetRoomFarDistance() + FAR_CLIP_MARGIN + PLAYER_CULL_MARGIN;
    for (NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        const Vec3 position = pimlet->Object().Position();
        if (pimlet == GameManager::LocalPimlet() || glm::distance(position, camera) > reach) continue;
        if (m_interior->Contains(position)) {
            // Erasing the entry destroys its veil, which shows the player again.
            m_hiddenPlayers.erase(pimlet);
        } else {
            // Covering again on each pass also catches renderers that were added or switched on
            // since; those already off are skipped.
            m_hiddenPlayers[pimlet].Cover(pimlet->Object());
        }
    }
}

} // namespace pimlet
