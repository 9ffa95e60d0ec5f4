/*
 * Mirrors the editor's state into the scene whenever Update runs, without changing that state. The
 * ghost is a copy of the held kind's prefab, rebuilt when the kind changes and otherwise just
 * moved and tinted. Two highlights work apart: one colours the ghost, the other a placed piece,
 * which is the blocking one while something is held and the hovered one otherwise.
 */
#include "decorator/view/ghost_display.h"

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "housing/rooms/house_furniture.h"

namespace pimlet {
namespace {

constexpr Color ValidTint{0.65f, 1, 0.65f, 1}, InvalidTint{1, 0.35f, 0.35f, 1};
constexpr Color BlockingTint{1, 0.45f, 0.45f, 1}, HoverTint{1.25f, 1.15f, 0.95f, 1};

} // namespace

GhostDisplay::~GhostDisplay() {
    // Null removes the old ghost and builds no new one.
    CreateGhost(nullptr);
}

void GhostDisplay::Update() {
    const auto& held = m_editor.Held();
    if (const PieceKind* kind = held ? held->kind : nullptr; kind != m_ghostKind) CreateGhost(kind);
    if (held) {
        UpdateGhost(*held);
        // An index that matches no shown piece gives null, which clears the tint.
        m_pieceTint.Show(ShownPiece(held->blockage.pieceIndex), BlockingTint);
    } else {
        m_pieceTint.Show(m_editor.Hovered() ? ShownPiece(m_editor.Hovered()->index) : nullptr, HoverTint);
    }
}

void GhostDisplay::CreateGhost(const PieceKind* kind) {
    if (m_ghost) {
        m_ghost->SetActive(false);
        m_ghost->Destroy();
    }
    m_ghost = nullptr;
    // Stored before the early return, so a kind without a prefab is not tried again in every
    // frame.
    m_ghostKind = kind;
    if (!kind || !kind->data->Prefab) return;

    m_ghost = &kind->data->Prefab.InstantiateInactive(&m_editor.Room().Interior().Object());
    m_ghost->SetName("DecorateGhost");
    // The copy is still inactive here, so inactive children must be included. With its colliders
    // off, the ghost cannot get in the way of the room's own physics.
    for (Collider* collider : m_ghost->GetAllInChildren<Collider>(Inactive::Include)) collider->SetEnabled(false);
}

void GhostDisplay::UpdateGhost(const HeldPiece& held) {
    if (!m_ghost) return;
    // A held piece may have no position yet, and its ghost stays hidden until it has one.
    m_ghost->SetActive(held.ghost.has_value());
    if (!held.ghost) return;
    m_ghost->SetLocalPosition(held.ghost->position);
    m_ghost->SetLocalRotation(held.GetGhostRotation(held.ghost->yaw));
    m_ghost->SetLocalScale(held.HeldScaleVector());
    m_ghostTint.Show(m_ghost.Get(), held.ghostValid ? ValidTint : InvalidTint);
}

SceneObject* GhostDisplay::ShownPiece(int index) const {
    for (const Ref<SceneObject>& piece : m_editor.Room().Interior().ShownPieces()) {
        if (piece->Get<HouseFurniture>()->Index == index) return piece.Get();
    }
    return nullptr;
}

void GhostDisplay::Highlight::Show(SceneObject* object, Color color) {
    if (object == m_object.Get() && color == m_color) return;
    // The old tints go back before new ones are read, or a highlight would be saved as the piece's
    // own colour. A red of 0.8 shows as 1.0 under the hover tint, returns to 0.8, and only then
    // takes the next tint.
    for (const auto& [renderer, tint] : std::exchange(m_ownTints, {})) {
        // A renderer may have been destroyed since it was tinted.
        if (renderer) renderer->SetTint(tint);
    }
    m_object = object;
    m_color = color;
    if (!object) return;
    for (Renderer* renderer : object->GetAllInChildren<Renderer>(Inactive::Include)) {
        m_ownTints.emplace_back(renderer, renderer->Tint());
        renderer->SetTint(renderer->Tint() * color);
    }
}

} // namespace pimlet
