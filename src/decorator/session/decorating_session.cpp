/*
 * Ties the draft, the editor, the camera and the screen into one session that is driven frame by
 * frame. A frame takes in the camera's sight and the pointer, moves the camera, then handles
 * pieces and shortcuts, and draws last. An update only reports that the session should end, and
 * finishing is the separate step that saves or puts the room back. The housing manager is looked
 * up anew for each check and at the end, because it may be gone by then.
 */
#include "decorator/session/decorating_session.h"

#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "decorator/screen/screen_parts.h"
#include "engine/input/input.h"
#include "housing/housing_manager.h"

namespace pimlet {
namespace {

constexpr float MIN_WHEEL_DELTA = 0.01f;

std::string HouseName(const HouseSummary* summary) {
    if (!summary || summary->OwnerName.empty()) return EditorText("my_house");
    return L10n::Format(L10n::UI, "housing.sign_owned", summary->OwnerName);
}

} // namespace

// Update asks this again every frame, so leaving the house or losing ownership ends the session.
bool DecoratingSession::MayDecorate(int houseId) {
    const HousingManager* housing = HousingManager::Instance();
    return housing && housing->Local().LocalHouseId() == houseId && housing->IsLocalPlayerOwner(houseId) &&
           housing->TryGetInterior(houseId) && GameManager::LocalPimlet();
}

// The housing manager, the interior and the local pimlet are dereferenced unchecked while the
// members are built, so MayDecorate must hold for this house beforehand.
DecoratingSession::DecoratingSession(Component& host, int houseId, const FurnitureIcons& icons)
    : DecoratingSession(host, *HousingManager::Instance(), houseId, icons) {}

// The draft is given a test for ids that the furniture database knows. Where finishes are not
// supported, the screen gets a null finish database.
DecoratingSession::DecoratingSession(Component& host, HousingManager& housing, int houseId, const FurnitureIcons& icons)
    : m_houseId(houseId),
      m_interior(housing.TryGetInterior(houseId)),
      m_draft({housing.Local().LocalLayout(), housing.Local().GetLocalFinish()},
              [](int16_t id) { return FurnitureDatabase::Find(id) != nullptr; }),
      m_takeover(host, *m_interior),
      m_culling(*m_interior),
      m_camera(*m_interior, *GameManager::LocalPimlet()),
      m_editor(*m_interior, m_draft, [this](const SceneObject& object) { return m_culling.IsInHiddenPiece(object); }),
      m_resizer(m_editor, housing.Local().ScalesSupported()),
      m_screen(host.Object(), {HouseName(housing.TryGetSummary(houseId)), m_editor, m_resizer, m_camera, icons,
                               housing.Local().FinishesSupported() ? RoomFinishDatabase::Instance() : nullptr}) {
    m_draft.ItemsChanged.Connect(this, [this] { m_culling.MarkFurnitureChanged(); });
    // A first picture is made before any Update: the editor needs its sight, and the piece
    // controls run once without a pointer.
    UpdateSight();
    m_pieceControls.Update(std::nullopt);
    Show();
}

std::optional<SessionEnding> DecoratingSession::Update() {
    if (!MayDecorate(m_houseId)) return SessionEnding::Discard;

    // The key that used the deed means something in here too: it would lift the camera, or switch snapping off.
    m_openingKeyHeld &= Input::Held("Interact");
    // Once the key is let go the flag stays false, so a later press of it gets through.
    if (m_openingKeyHeld) return std::nullopt;

    UpdateSight();
    const auto pointer = m_pointer.TryGetPointer();
    // A button on the screen may have asked for an ending already, and then no more input should
    // reach the draft. The second check below catches an ending asked for by this frame's
    // shortcuts or the back key.
    if (m_screen.Ending()) return m_screen.Ending();

    // The camera moves first, so that the ghost is under the pointer in the picture that this frame shows.
    const bool inRoom = pointer && !pointer->overInterface;
    // Over the interface the wheel counts as 0, so scrolling there does not also zoom the room or
    // reach the shortcuts.
    const float wheel = inRoom && std::abs(Input::WheelDelta()) > MIN_WHEEL_DELTA ? Input::WheelDelta() : 0;
    // With a piece in hand the wheel does not zoom, but the shortcuts still receive it.
    UpdateCameraControls(m_editor.Held() ? 0 : wheel, inRoom);
    m_pieceControls.Update(pointer);
    m_shortcuts.Update(wheel);
    m_shortcuts.HandleBack();
    if (m_screen.Ending()) return m_screen.Ending();

    Show();
    return std::nullopt;
}

void DecoratingSession::UpdateSight() {
    // Holding Shift frees the placement while snapping is on; with snapping off it makes no
    // difference.
    m_editor.Sight = {.eye = m_camera.View().Position(),
                      .rotation = m_camera.View().Rotation(),
                      .fieldOfView = OrbitView::VIEW_FOV,
                      .mouse = CurrentPointerKind() == PointerKind::Mouse,
                      .freePlacement = !m_screen.IsSnapOn() || IsShiftHeld()};
}

void DecoratingSession::UpdateCameraControls(float wheel, bool mouseInRoom) {
    if (CurrentPointerKind() == PointerKind::Gamepad) {
        // While a resizable piece is in hand, the triggers do not zoom.
        m_cameraControls.UpdateGamepad(!m_resizer.IsHeldResizable());
    } else {
        // Called before the conditions are tested, so that the press is tracked and cleared even
        // when the click is then ignored, as it is over the interface or during a drag.
        const bool rightClicked = m_cameraControls.UpdateMouseOrbit();
        if (rightClicked && mouseInRoom && !m_pieceControls.IsDragging()) {
            m_editor.CopyPieceAt(m_camera.PointerAt(Input::MousePosition()));
        }
        m_cameraControls.UpdateMouseAndKeys(wheel);
    }
    m_cameraControls.UpdateFingers();
    // The piece controls run next and have to point through the camera where it now stands.
    m_camera.ApplyView();
}

void DecoratingSession::Show() {
    // The constructor comes here without UpdateCameraControls, so the view is applied here as
    // well.
    m_camera.ApplyView();
    m_culling.Update(m_camera.View());
    m_ghost.Update();
    m_overlays.Update();
    m_screen.Update(m_pieceControls.IsDragging());
}

void DecoratingSession::Finish(SessionEnding ending) {
    HousingManager* housing = HousingManager::Instance();
    if (ending == SessionEnding::Save && housing) {
        // This has to come before the items are read, so that the list sent is the restored one.
        m_draft.RestorePicked();
        housing->Local().RequestSave(
            m_houseId, m_draft.Items(),
            m_draft.HasFinishChanges() ? std::optional(m_draft.WorkingFinish()) : std::nullopt);
    }

    // Newer finishes than the session began with may have arrived meanwhile.
    if (housing && housing->Local().LocalHouseId() == m_houseId) {
        // After a save the draft's layout stays on show; any other ending returns to the layout
        // that the housing manager holds.
        if (ending != SessionEnding::Save) housing->Local().ShowLocalLayout();
        housing->Local().ShowLocalFinish();
    } else if (m_interior) {
        // With the manager gone or another house current, the finish from the start of the session
        // is the one left to put back, provided the interior still exists.
        m_interior->ApplyFinish(m_draft.OriginalFinish());
    }
    // The release is requested last, after the room has been put back, and nothing from the draft
    // is sent with it.
    if (ending == SessionEnding::MoveOut && housing) housing->RequestRelease();
}

} // namespace pimlet
