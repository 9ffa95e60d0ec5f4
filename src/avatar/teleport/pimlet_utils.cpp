/*
 * Moves an avatar to a new place, at once or behind a black screen, and keeps two pieces of
 * process-wide state: a pending effects request and the holds on the double jump. Both ways of
 * travelling go through Depart, which uses up the request, and then Arrive, which stops the
 * avatar, finds it a free spot and settles its pose and camera. With a fade, Arrive waits for the
 * callback that runs on black. The holds are turned into the avatar's two switches whenever a
 * holder changes its mind.
 */
#include "avatar/teleport/pimlet_utils.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "engine/base/process_wide.h"
#include "engine/base/random.h"
#include "engine/net/net_transform.h"
#include "ui/overlays/screen_fader.h"

namespace pimlet {
namespace {

constexpr float FADE_OUT = 0.15f, FADE_HOLD = 0.2f, FADE_IN = 0.4f;

// One request at most is pending: a later one overwrites it, and the default, with its null
// avatar, matches nobody.
struct FxRequest {
    Ref<NetworkedPimlet> pimlet;
    double deadline = 0;
};

ProcessWide<FxRequest> s_fxRequest;

// The holder is kept as an id, so that one that has been destroyed can be looked up and dropped
// without touching it.
struct DoubleJumpHold {
    Tracked::Id holder;
    bool allowsPropDisguise = false;
};

// The holds on the local avatar; another avatar starts with none.
struct DoubleJumpHolds {
    Ref<NetworkedPimlet> pimlet;
    std::vector<DoubleJumpHold> holds;
};

ProcessWide<DoubleJumpHolds> s_doubleJumpHolds;

// Takes the request, and with it plays the departure. True when the arrival should show too.
bool Depart(NetworkedPimlet& pimlet) {
    // The slot is emptied whoever teleports, so a late request, or one for another avatar, is
    // dropped here too. Asked for at 10 s with the limit of 2 s, the effects still play at 12 s
    // but not at 12.1 s.
    const FxRequest request = std::exchange(*s_fxRequest, {});
    const bool withFx = request.pimlet.Get() == &pimlet && Clock::UnscaledTime() <= request.deadline;
    if (withFx) pimlet.PlayTeleportDepartureFx();
    return withFx;
}

Routine HoldControls(float duration) {
    GameManager::Instance()->LockControls(true);
    co_await Seconds(duration);
    GameManager::Instance()->LockControls(false);
}

void Arrive(NetworkedPimlet& pimlet, Vec3 position, Quat rotation, float duration, bool withFx) {
    if (duration > 0) pimlet.StartRoutine(HoldControls(duration));
    NetworkedThirdPersonCharacter& character = pimlet.Character();
    character.SetPropAnchored(false);
    character.SetVelocity({});
    // It was aimed by the camera as it stood before, and one slow frame would carry the avatar metres that way.
    character.SetMovementDirection({});
    character.Mover().SetPosition(PimletUtils::FindFreeSpot(pimlet, position));
    character.Mover().SetRotation(rotation);
    // Must follow SetPosition, since whether standing fits depends on the place the avatar has
    // just reached.
    character.CrouchUnlessStandingFits();
    if (auto* camera = character.CameraController()) camera->ResetBehindCharacter();
    if (auto* transform = pimlet.Object().Get<NetTransform>()) transform->Teleport();
    if (withFx) pimlet.PlayTeleportArrivalFx(position);
}

bool HasDestination(const SceneObject* destination) {
    if (!destination) Log::Warning("[Teleport] There is no destination, so the avatar stays where it is");
    return destination;
}

bool IsSpotTaken(const NetworkedPimlet& pimlet, Vec3 feet, LayerMask layers) {
    constexpr float LIFT = 0.1f;
    const CharacterMover& mover = pimlet.Character().Mover();
    // LIFT keeps the capsule off the floor, which would otherwise count as an overlap. With radius
    // 0.3 and height 1.8 the sphere centres lie 0.4 and 1.5 above the feet; with height 0.5 the
    // top would be 0.2, below the bottom, so max raises it to 0.4.
    const float bottom = mover.Radius() + LIFT, top = std::max(bottom, mover.Height() - mover.Radius());
    // The avatar's own colliders are passed over, or a very short teleport would find the avatar
    // in its own way.
    const auto isAnother = [&](const Collider& other) { return !other.Object().IsInside(pimlet.Object()); };
    return Physics::AnyOverlap(Solid::Capsule(feet + UP * bottom, feet + UP * top, mover.Radius()),
                               {.layers = layers, .accept = isAnother});
}

} // namespace

void PimletUtils::TeleportTo(NetworkedPimlet& pimlet, const SceneObject* destination, float duration) {
    if (HasDestination(destination)) TeleportTo(pimlet, destination->Position(), destination->Rotation(), duration);
}

void PimletUtils::TeleportTo(NetworkedPimlet& pimlet, Vec3 position, Quat rotation, float duration) {
    // Depart is an argument, so it finishes before Arrive begins, and the departure plays while
    // the avatar is still at the old place.
    Arrive(pimlet, position, rotation, duration, Depart(pimlet));
}

void PimletUtils::TeleportWithFade(NetworkedPimlet& pimlet, const SceneObject* destination, float duration) {
    if (!HasDestination(destination)) return;
    TeleportWithFade(pimlet, destination->Position(), destination->Rotation(), duration);
}

void PimletUtils::TeleportWithFade(NetworkedPimlet& pimlet, Vec3 position, Quat rotation, float duration) {
    ScreenFader* fader = ScreenFader::Instance();
    // This has to come before the lambda below, whose Depart would use up the request that
    // TeleportTo takes for itself.
    if (!fader) return TeleportTo(pimlet, position, rotation, duration);
    // Depart runs here, as the lambda is made, and only its result waits for the black screen. The
    // avatar may be gone or despawned by then, hence the checks inside.
    const auto arrive = [=, traveller = Ref(&pimlet), withFx = Depart(pimlet)] {
        if (traveller && traveller->IsSpawned()) Arrive(*traveller, position, rotation, duration, withFx);
    };
    fader->FadeTransition(
        {.onBlack = arrive, .outDuration = FADE_OUT, .inDuration = FADE_IN, .holdDuration = FADE_HOLD});
}

void PimletUtils::PlayFxOnNextTeleport(NetworkedPimlet& pimlet) {
    *s_fxRequest = {&pimlet, Clock::UnscaledTime() + FX_REQUEST_DURATION};
}

// Searches only if another player is on the spot. It tries 8 directions at 0.8 and then 8 at 1.6,
// from a random first angle so that avatars arriving together do not all try the same place first.
// If all 16 fail, the requested position is returned, taken or not.
Vec3 PimletUtils::FindFreeSpot(const NetworkedPimlet& pimlet, Vec3 position) {
    const LayerMask players = LayerMask::Named({"Player", "OtherPlayers"});
    if (!IsSpotTaken(pimlet, position, players)) return position;

    constexpr float GROUND_RAY_START = 0.5f, GROUND_RAY_LENGTH = 1.5f;
    const CharacterMover& mover = pimlet.Character().Mover();
    const QueryFilter scenery{.layers = mover.CollisionLayers() & ~players};
    const Vec3 waist = UP * (mover.Height() / 2);
    const float startAngle = Random::Shared().Range(0.0f, 360.0f);
    for (int ring = 1; ring <= FREE_SPOT_RINGS; ++ring) {
        for (int turn = 0; turn < FREE_SPOT_ANGLES; ++turn) {
            const Vec3 direction = FromYaw(startAngle + turn * 360.0f / FREE_SPOT_ANGLES) * FORWARD;
            const Vec3 candidate = position + direction * (FREE_SPOT_STEP * ring);
            // A candidate needs room for the capsule, no scenery between it and the requested spot
            // at waist height, and ground somewhere from 0.5 above its feet to 1 below.
            if (!IsSpotTaken(pimlet, candidate, players | scenery.layers) &&
                !Physics::Linecast(position + waist, candidate + waist, scenery) &&
                Physics::Raycast(candidate + UP * GROUND_RAY_START, -UP, GROUND_RAY_LENGTH, scenery)) {
                return candidate;
            }
        }
    }
    return position;
}

void PimletUtils::SetOwnedDoubleJumpSuspended(const Tracked& holder, bool suspended, bool allowPropDisguise) {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return;
    DoubleJumpHolds& state = *s_doubleJumpHolds;
    if (state.pimlet.Get() != pimlet) state = {.pimlet = pimlet};
    std::vector<DoubleJumpHold>& holds = state.holds;
    // Dropping the holder's earlier entry first means that a repeated call replaces its hold
    // instead of adding a second one.
    std::erase_if(holds, [&](const DoubleJumpHold& hold) {
        return hold.holder == holder.TrackingId() || !Tracked::Find(hold.holder);
    });
    if (suspended) holds.push_back({holder.TrackingId(), allowPropDisguise});

    // If one holder allows disguises and another does not, both switches are on; when the second
    // lets go, the jump stays suspended but disguises are free again.
    const bool blocksDisguises =
        std::ranges::any_of(holds, [](const DoubleJumpHold& hold) { return !hold.allowsPropDisguise; });
    pimlet->SetDoubleJumpSuspended(!holds.empty());
    if (blocksDisguises != pimlet->IsPropDisguiseBlocked()) pimlet->SetPropDisguiseBlocked(blocksDisguises);
}

bool PimletUtils::IsOwnedInsideVolume(const Collider* volume) {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!volume || !volume->IsActiveAndEnabled() || !pimlet) return false;
    const Collider& capsule = pimlet->Character().Mover().Capsule();
    return capsule.IsEnabled() && capsule.PenetrationInto(*volume);
}

NetworkedPimlet* PimletUtils::OwnedBehind(const Collider& collider) {
    auto* pimlet = collider.Object().GetInParents<NetworkedPimlet>();
    return pimlet && pimlet->IsOwner() ? pimlet : nullptr;
}

} // namespace pimlet
