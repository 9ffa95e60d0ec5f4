/*
 * Drives the local avatar's rules in a test engine: emotes and disguises, flight, teleports,
 * rescue, interaction prompts, doors and key hints on signs. A shared fixture builds one avatar on
 * a floor, and tests add the objects they need from YAML. Time passes only when a test steps or
 * advances the engine, so state is changed first, then the engine runs, then the outcome is read.
 * Expected errors and warnings are taken from the engine's log and compared. Two small helpers
 * stand in for things to interact with and for rescuers.
 */
#include <gmock/gmock.h>

#include "app/installers.h"
#include "avatar/look/pimlet_skin.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "avatar/teleport/unstuck_service.h"
#include "avatar/world/doors/door_marker.h"
#include "avatar/world/interaction/interaction_manager.h"
#include "avatar/world/tutorial/tutorial_npc_text.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/label.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"
#include "ui/overlays/screen_fader.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// An interactable whose answers a test flips between steps. Its prompt is its object's name, so
// the manager's current prompt tells which lever was chosen.
struct Lever : Component, IInteractable {
    bool isUsable = true;
    bool hasAnchor = true;

    bool CanInteract() const override { return isUsable; }
    void Interact() override {}
    std::string InteractionPrompt() const override { return Object().Name(); }
    SceneObject* PromptAnchor() const override { return hasAnchor ? &Object() : nullptr; }
};

struct Rescuer : IUnstuckContext {
    Rescuer(char letter, std::string& calls, bool helps) : letter(letter), calls(calls), helps(helps) {}

    bool TryUnstuck(NetworkedPimlet&) override {
        // Recorded before the answer is given, so the shared string also shows those who were
        // asked and did not help.
        calls += letter;
        return helps;
    }

    char letter;
    std::string& calls;
    bool helps;
};

// The local avatar on a bare floor, with no network.
class AvatarRules : public testing::Test {
protected:
    // With no network to do it, the avatar is made the owned one by hand; the short advance then
    // lets it start up before a test body runs.
    AvatarRules() {
        GameManager::Instance()->OwnedPimlet = &pimlet;
        character.InitOwner();
        engine.Advance(0.2);
    }

    // Declaration order matters: the avatar is built by the engine, and the two references after
    // it are taken from the avatar.
    TestEngine engine{GameInstallers(), {}};
    // The floor box is 1 high and centred at -0.5, so its top lies at y = 0, the height the tests
    // measure against.
    SceneObject& avatar = engine.Build(R"(
- use: Pimlet
- {at: [0, -0.5, 0], collider: {box: [200, 1, 200]}}
- components: {GameManager: {achievementDataList: AchievementDataList, emoteDataList: EmoteDataList}}
)");
    NetworkedPimlet& pimlet = *avatar.Get<NetworkedPimlet>();
    NetworkedThirdPersonCharacter& character = pimlet.Character();
};

TEST_F(AvatarRules, AnUnknownEmoteWavesAndStopsWaving) {
    // Emotes are numbered from one here but reported by a zero-based index, so 99 appears as 98 in
    // the error. The first emote plays in its place.
    character.StartEmoting(99, true);
    engine.Advance(0.1);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("No valid selected emote index 98"));
    EXPECT_TRUE(character.GetAnimator()->GetBool("Emote1"));
    character.SetMovementDirection(FORWARD);
    engine.Advance(0.1);
    EXPECT_FALSE(character.IsEmoting());
    EXPECT_FALSE(character.GetAnimator()->GetBool("Emote1"));
}

TEST_F(AvatarRules, AnAnchorOutlastsAnEmoteButNotTheDisguise) {
    pimlet.Skin().SetDisguise(ObjectTemplate::Named("BarrelDisguise"));
    EXPECT_FALSE(character.CanPropAnchor());
    // Anchoring is refused while standing on the floor. Anchored in mid-jump, the avatar would
    // fall if the emote released it, so the exact position comparison below catches a lost anchor.
    character.Jump();
    engine.Advance(0.3);
    character.SetPropAnchored(true);
    const Vec3 anchoredAt = character.Mover().Position();
    character.StartEmoting(14, true);
    engine.Advance(0.3);
    EXPECT_TRUE(character.IsSitting());
    character.StopEmoting();
    engine.Advance(0.5);
    EXPECT_EQ(character.Mover().Position(), anchoredAt);

    pimlet.Skin().SetDisguise({});
    engine.Advance(0.6);
    EXPECT_TRUE(character.IsWalking());
}

TEST_F(AvatarRules, FlightEndsAnEmoteAndOnlyNoClipPassesTheFloor) {
    character.StartEmoting(14, false);
    engine.Advance(0.1);
    character.SetSuperSaiyan(true, false);
    character.SetMovementDirection(character.GetSuperSaiyanDirection({}, false, true));
    engine.Advance(1);
    EXPECT_FALSE(character.IsEmoting() || character.IsSitting());
    EXPECT_NEAR(character.Mover().Position().y, 0, 0.005);

    // The downward direction set earlier still holds. The floor stopped it in plain flight; with
    // the second flag on, the avatar keeps its full downward speed for two seconds.
    character.SetSuperSaiyan(true, true);
    character.Sprint();
    character.SetSprintAmount(0.5f);
    engine.Advance(2);
    EXPECT_NEAR(character.Velocity().y, -35, 0.1);
    // Ending flight has to bring collisions back even though the no-clip flag is passed as true
    // again.
    character.SetSuperSaiyan(false, true);
    EXPECT_TRUE(character.IsFalling() && character.Mover().DetectsCollisions());
}

TEST_F(AvatarRules, LeavingFirstPersonDoesNotShowADisguisedName) {
    pimlet.Skin().SetDisguise(ObjectTemplate::Named("BarrelDisguise"));
    character.CameraController()->SwitchView();
    character.CameraController()->SwitchView();
    EXPECT_FALSE(pimlet.Skin().UserNameText()->Object().IsActive());
}

TEST_F(AvatarRules, ATeleportFindsRoomOnThisSideOfWallsAndNeedsADestination) {
    engine.Build(R"(
- {at: [50, 0, 0], layer: OtherPlayers, components: {CharacterMover: {}}}
- {at: [50.4, 0, 0], collider: {box: [0.02, 9, 9]}})");
    // The wall's near face is at x = 50.39, so an offset below 0.05 leaves at least 0.34 before
    // it. Repeating the call keeps one lucky spot from passing the test.
    for (int attempt = 0; attempt < 30; ++attempt) {
        const Vec3 offset = PimletUtils::FindFreeSpot(pimlet, {50, 0, 0}) - Vec3(50, 0, 0);
        EXPECT_NEAR(glm::length(offset), 0.8, 0.001);
        EXPECT_LT(offset.x, 0.05);
    }

    PimletUtils::TeleportWithFade(pimlet, nullptr);
    EXPECT_THAT(engine.TakeLog(LogLevel::Warning), testing::Contains(HasSubstr("no destination")));
    EXPECT_FALSE(ScreenFader::Instance()->IsFading());
}

TEST_F(AvatarRules, RescuersAreAskedByPriorityUntilOneHelps) {
    std::string calls;
    Rescuer a('a', calls, false), b('b', calls, true), c('c', calls, false), d('d', calls, true), e('e', calls, false);
    UnstuckService::Register(a, -5);
    UnstuckService::Register(d, -2);
    UnstuckService::Register(b, -1);
    UnstuckService::Register(c, 0);
    UnstuckService::Register(e, 0);
    // Registering again moves a from -5 to 0, behind c, which was there first. Higher priorities
    // go first: c and a fail, b at -1 helps, and d at -2 is never asked.
    UnstuckService::Register(a, 0);
    UnstuckService::Unregister(e);
    UnstuckService::Unstuck(pimlet);
    EXPECT_EQ(calls, "cab");
}

// With nobody to rescue her, Unstuck takes her to a spawn point that still stands, and says which are gone.
TEST_F(AvatarRules, UnstuckPassesOverSpawnPointsThatAreGone) {
    SceneObject& spawner = engine.Build(R"(
- {components: {PimletSpawner: {spawns: [Gone, Standing]}}}
- {name: Gone, at: [10, 0, 0]}
- {name: Standing, at: [20, 0, 0]})");
    engine.TakeLog(LogLevel::Warning);
    Scene::FindObject("Gone")->Destroy();
    engine.Step();
    for (int attempt = 0; attempt < 8; ++attempt) {
        UnstuckService::Unstuck(pimlet);
        EXPECT_TRUE(ScreenFader::Instance()->IsFading()) << "attempt " << attempt;
        // Long enough for the fade to finish, so the next attempt's check sees a fade of its own.
        engine.Advance(3);
        EXPECT_THAT(engine.TakeLog(LogLevel::Warning), ElementsAre(HasSubstr("1 of 2 spawn points are missing")));
    }

    Scene::FindObject("Standing")->Destroy();
    engine.Step();
    UnstuckService::Unstuck(pimlet);
    EXPECT_FALSE(ScreenFader::Instance()->IsFading());
    EXPECT_THAT(engine.TakeLog(LogLevel::Warning),
                ElementsAre(HasSubstr("2 of 2 spawn points are missing"), HasSubstr("no destination")));
    spawner.Destroy();
}

TEST_F(AvatarRules, TheNearestUsableThingGetsThePrompt) {
    InteractionManager& manager = *InteractionManager::Instance();
    const auto offer = [&](const char* yaml) -> Lever& {
        Lever& lever = engine.Build(yaml).Add<Lever>();
        manager.Register(&lever, lever.Object().Get<Collider>());
        return lever;
    };
    const auto chosen = [&] {
        engine.Step();
        return manager.CurrentPrompt();
    };
    Lever& west = offer("- {name: West, at: [-2, 0, 0]}");
    Lever& east = offer("- {name: East, at: [2, 0, 0]}");
    Lever& far = offer("- {name: Far, at: [0, 0, 4], collider: {box: 1, trigger: true}}");
    // West and East are both 2 away. Had this call moved West to the end, West would win the tie.
    manager.Register(&west);
    EXPECT_EQ(chosen(), "East") << "the later of two, and registering again keeps the place";
    east.isUsable = false;
    EXPECT_EQ(chosen(), "West");
    // Far is 4 away against West's 2, so it wins only once it has no anchor to be measured by.
    far.hasAnchor = false;
    EXPECT_EQ(chosen(), "Far");
    EXPECT_FALSE(InteractionManager::IsInteractUnclaimed());

    // The zone's near face moves from 3.5 to 4.1 away, and nobody unregisters it.
    far.Object().SetPosition({0, 0, 4.6f});
    EXPECT_EQ(chosen(), "West") << "a zone that was left without a word";
    west.Object().Destroy();
    engine.Step();
    EXPECT_EQ(chosen(), "");
    EXPECT_TRUE(InteractionManager::IsInteractUnclaimed());
}

// A deed hung high straight ahead and a door's lower prompt beside it, their zones overlapping, as in an apartment.
TEST_F(AvatarRules, ThePromptGoesToWhatTheAvatarFacesNotToTheLowerAnchor) {
    InteractionManager& manager = *InteractionManager::Instance();
    for (const char* yaml : {"- {name: Deed, at: [0.3, 2.9, 0.9]}", "- {name: Door, at: [-1, 2.4, 0.6]}"}) {
        Lever& lever = engine.Build(yaml).Add<Lever>();
        manager.Register(&lever);
    }
    // Door is nearer to the feet, about 2.67 against 3.05, so distance alone would always pick it.
    // Yaw 0 looks along +z, where Deed is some 18 degrees off and Door 59; -90 looks along -x,
    // towards Door.
    const std::pair<float, const char*> cases[] = {{0, "Deed"}, {-90, "Door"}, {90, "Deed"}};
    for (const auto& [yaw, chosen] : cases) {
        SCOPED_TRACE(yaw);
        PimletUtils::TeleportTo(pimlet, {0, 0, 0}, FromYaw(yaw));
        engine.Step();
        EXPECT_EQ(manager.CurrentPrompt(), chosen);
    }
}

TEST_F(AvatarRules, AScriptedDoorWaitsInTheDarkAndOutlivesItself) {
    SceneObject& door = engine.Build("- {components: {DoorMarker: {enterMode: scripted}}}");
    ScreenFader& fader = *ScreenFader::Instance();
    // A colour other than black, so that the check at the end can tell whether the door gave it
    // back.
    fader.SetColor(Color::White());
    int timeouts = 0;
    // The condition never comes true, so only the time limit can end the wait. The door is
    // destroyed meanwhile, yet the transition must still block others, report its timeout once and
    // release its hold.
    ASSERT_TRUE(door.Get<DoorMarker>()->TryEnterTo(
        &pimlet, &avatar, [] { return false; }, 3, [&] { ++timeouts; }));
    door.Destroy();
    engine.Advance(3);
    EXPECT_TRUE(fader.IsBlack());
    EXPECT_FALSE(DoorMarker::TryBeginOtherTransition());
    engine.Advance(2.5);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(fader.GetColor(), Color::White());
    EXPECT_TRUE(DoorMarker::CanStartTransition());
}

TEST_F(AvatarRules, SignsNameThePlayersOwnKeys) {
    // Two bindings are joined with "or", and keys without a sprite are shown in brackets. A name
    // with no binding loses its braces, while empty, spaced or unclosed braces stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"{Crouch}!", R"(<sprite name="ctrl"> or <sprite name="c">!)"},
        {"{EmoteWheel}", R"(<sprite name="q">)"},
        {"{EmoteWheelToggle}", R"(<sprite name="mouse_middle">)"},
        {"{UIScrollVertical}", "[PAGE UP] or [PAGE DOWN]"},
        {"{Unbound} {} {two words} {open", "Unbound {} {two words} {open"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(TutorialNPCText::FillInKeys(text), shown);

    // On a gamepad the four movement sprites collapse into a single stick, and an action with no
    // button falls back to its bare name.
    const std::pair<const char*, const char*> onGamepad[] = {
        {"{Crouch}!", R"(<sprite name="pad_b">!)"},
        {"{Jump} {Sprint}", R"(<sprite name="pad_a"> <sprite name="pad_l3">)"},
        {"<sprite name=w><sprite name=a><sprite name=s><sprite name=d>, <sprite name=mouse_move>",
         "<sprite name=pad_ls>, <sprite name=pad_rs>"},
        {"{EmoteWheelToggle}", "EmoteWheelToggle"},
    };
    for (const auto& [text, shown] : onGamepad) EXPECT_EQ(TutorialNPCText::FillInKeys(text, true), shown);
}

} // namespace
} // namespace pimlet
