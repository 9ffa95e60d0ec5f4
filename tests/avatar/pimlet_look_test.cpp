/*
 * Checks how the avatar looks and moves: footsteps, emotes, skins, hats, disguises, shadow,
 * particle effects and the crouch. The Look fixture spawns one Pimlet with a camera and a
 * GameManager, and tests drive it through its skin, its animator or static effect calls. They then
 * step the engine and read the resulting scene objects, since much of the outcome shows only after
 * an update.
 */
#include <gmock/gmock.h>

#include "app/installers.h"
#include "avatar/companions/player_character.h"
#include "avatar/effects/player_spawn_fx.h"
#include "avatar/look/blob_shadow.h"
#include "avatar/look/pimlet_animator.h"
#include "avatar/look/pimlet_skin.h"
#include "avatar/look/skin_manager.h"
#include "avatar/networked_pimlet.h"
#include "avatar/sound/pimlet_anim_event_linker.h"
#include "chat/face_camera.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/particle_emitter.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

class Look : public testing::Test {
protected:
    Renderer& RendererOf(std::string_view part) { return *avatar.FindDescendant(part)->Get<Renderer>(); }

    // Finished effects remain as children of PlayerSpawnFX, so the emitters have to be asked
    // whether they are alive; counting children would give the pool's size.
    static std::vector<ParticleEmitter*> LiveEffects() {
        std::vector<ParticleEmitter*> live;
        for (SceneObject* effect : Scene::FindObject("PlayerSpawnFX")->Children()) {
            if (effect->Get<ParticleEmitter>()->IsAlive()) live.push_back(effect->Get<ParticleEmitter>());
        }
        return live;
    }

    TestEngine engine{GameInstallers(), {}};
    // Build hands back the avatar, the first object listed. The two members below are looked up
    // from it, so the declaration order matters.
    SceneObject& avatar = engine.Build(R"(
- use: Pimlet
- components: {Camera: {}}
- components: {GameManager: {achievementDataList: AchievementDataList, emoteDataList: EmoteDataList}}
)");
    PimletSkin& skin = avatar.Get<NetworkedPimlet>()->Skin();
    Animator& animator = *avatar.GetInChildren<Animator>();
};

TEST(Footsteps, OneKindSoundsAtEachSpeed) {
    // With speeds 5 and 8 the value rises evenly to 0.67 at speed 5, so 2.5 gives 0.335. Speed 20
    // lies beyond 8 and is held at 1. The inner loop makes sure that no second kind of footstep
    // sounds along with the expected one.
    const std::tuple<float, float, std::string_view> cases[] = {
        {0.5f, 0.067f, ""}, {2.5f, 0.335f, "OnWalkFootstep"}, {5, 0.67f, "OnJogFootstep"}, {20, 1, "OnRunFootstep"}};
    for (const auto& [speed, forward, sounding] : cases) {
        EXPECT_FLOAT_EQ(PimletAnimator::ForwardAmountAt(speed, 5, 8), forward);
        for (const std::string_view event : {"OnWalkFootstep", "OnJogFootstep", "OnRunFootstep"}) {
            EXPECT_EQ(PimletAnimEventLinker::IsFootstepAt(event, forward), event == sounding);
        }
    }
    // Two zero speeds must give 0, not the result of a division by zero.
    EXPECT_EQ(PimletAnimator::ForwardAmountAt(3, 0, 0), 0);
}

TEST_F(Look, EveryEmoteSpeaksOnceAndOnlyACancelableOneGoesOn) {
    std::vector<std::string> events;
    animator.Event.Connect(nullptr, [&](std::string_view event) { events.emplace_back(event); });
    for (const EmoteData& emote : GameManager::Instance()->EmoteDataList().Emotes) {
        // Clearing here keeps events of the previous emote, including any sent as it was switched
        // off, out of this one's list.
        events.clear();
        animator.SetBool(emote.AnimationParameter, true);
        engine.Advance(10, 0.1);
        animator.SetBool(emote.AnimationParameter, false);
        // The whole list is compared, so a voice repeated by a looping emote within the ten
        // seconds would fail. Only an emote that cannot be cancelled reports its own end.
        std::vector<std::string> expected{"OnEmotePlayVoice"};
        if (!emote.Cancelable) expected.emplace_back("OnEmoteFinished");
        EXPECT_EQ(events, expected) << emote.AnimationParameter;
    }
}

TEST_F(Look, AnEmoteOutsideTheCatalogueEndsToo) {
    // The parameter is set straight on the animator, so stopping has to clear it without relying
    // on an entry in the emote list.
    animator.SetBool(PimletAnimator::FALLBACK_EMOTE, true);
    skin.Animator()->StopEmotingAnimation();
    EXPECT_FALSE(animator.GetBool(PimletAnimator::FALLBACK_EMOTE));
}

TEST_F(Look, EverySkinBindsToTheRigAndIsCheapInACrowd) {
    for (const PimletSkinData& data : SkinManager::Database()->Skins()) {
        skin.ApplyLook(&data);
        engine.Step();
        // The budget of 1100 is for the whole avatar at middle detail, so the parts are summed and
        // the count starts again for each skin.
        size_t triangles = 0;
        for (const MeshRenderer* part : skin.Object().GetAllInChildren<MeshRenderer>()) {
            triangles += part->GetMesh()->Data(0, Detail::Mid).TriangleCount();
        }
        EXPECT_LE(triangles, 1100u) << data.DisplayName();
    }
}

TEST_F(Look, AHatRaisesTheNameAndTakesTheBodysShadowMode) {
    // A reference, not a copy, so the checks below see the height as it is after each change.
    const float& raise = avatar.GetInChildren<FaceCamera>()->ExtraHeight;
    // Set before the hat exists, so the hat has to take over the mode when it is put on.
    skin.SetModelShadowMode(ShadowMode::ShadowsOnly);
    skin.SetHat(ObjectTemplate::Named("TopHat"));
    const Ref<SceneObject> hat = avatar.FindDescendant("Head/TopHat");
    // Putting on the same hat again must keep the existing object. If it were rebuilt, the
    // reference taken above would be empty after the step.
    skin.SetHat(ObjectTemplate::Named("TopHat"));
    engine.Step();
    ASSERT_TRUE(hat);
    EXPECT_EQ(RendererOf("TopHat").Shadows(), ShadowMode::ShadowsOnly);
    EXPECT_FLOAT_EQ(raise, 0.19f);

    skin.SetHat({});
    engine.Step();
    EXPECT_FALSE(hat);
    EXPECT_EQ(raise, 0);
}

TEST_F(Look, ADisguiseReplacesTheBodyAndWigglesOnlyDuringAnEmote) {
    skin.SetHat(ObjectTemplate::Named("TopHat"));
    skin.SetDisguise(ObjectTemplate::Named("DuckDisguise"));
    // Hiding and showing again must bring back the disguise alone; the body and the hat worn
    // beneath it stay off both times.
    for (const bool visible : {false, true}) {
        skin.SetModelVisible(visible);
        EXPECT_EQ(RendererOf("DuckDisguise").IsEnabled(), visible);
        EXPECT_FALSE(RendererOf("Model").IsEnabled() || RendererOf("TopHat").IsEnabled());
    }

    const SceneObject& duck = *avatar.FindChild("DuckDisguise");
    animator.SetBool("SitEmote", true);
    engine.Advance(0.45);
    EXPECT_NE(duck.LocalScale(), Vec3(1));
    animator.SetBool("SitEmote", false);
    // The comparisons below are exact: the wiggle has to restore the pose completely, or small
    // leftovers would add up over many emotes.
    engine.Advance(0.3);
    EXPECT_EQ(duck.LocalScale(), Vec3(1));
    EXPECT_EQ(duck.LocalRotation(), Quat());
}

TEST_F(Look, TheBlobShadowStaysOnTheGroundAndGoesOverAVoid) {
    // The box's top lies at y = 0 and it reaches from -2 to 2 in x, so x = 1 is above ground and x
    // = 9 above nothing.
    engine.Build("[{collider: {box: [4, 1, 4], at: [0, -0.5, 0]}}]");
    BlobShadow::SetLayerMask(LayerMask::Named({"Default"}));
    BlobShadow& shadow = *avatar.GetInChildren<BlobShadow>();
    shadow.CustomUpdate();
    avatar.SetPosition({1, 3, 0});
    // The avatar has moved sideways and up since the full update. The lighter update alone must
    // bring the shadow below it, 0.01 above the ground and not at the avatar's height.
    shadow.LazyUpdate();
    EXPECT_LT(glm::distance(shadow.Object().Position(), Vec3(1, 0.01f, 0)), 1e-3f);

    // The void comes first, so the second pass proves that a hidden shadow returns.
    for (const float x : {9.0f, 0.0f}) {
        avatar.SetPosition({x, 0, 0});
        shadow.CustomUpdate();
        EXPECT_EQ(RendererOf("BlobShadow").IsEnabled(), x == 0);
    }
}

TEST_F(Look, EffectsArePooledAndSkippedFarAway) {
    PlayerSpawnFX::PlaySpawn({71, 0, 0});
    EXPECT_TRUE(LiveEffects().empty());
    for (int round = 0; round < 2; ++round) {
        // Nine requests leave eight alive, the limit at one time. After the second round there are
        // still only eight children, so finished effects were used again.
        for (int i = 0; i < 9; ++i) PlayerSpawnFX::PlaySpawn({});
        EXPECT_EQ(LiveEffects().size(), 8u);
        engine.Advance(2);
    }
    EXPECT_EQ(Scene::FindObject("PlayerSpawnFX")->ChildCount(), 8);
}

TEST_F(Look, ARankUpReplacesAnAchievementsBurstAndFollowsInItsColour) {
    PlayerSpawnFX::PlayAchievement(avatar);
    PlayerSpawnFX::PlayRankUp(avatar, {0.5f, 0.25f, 0});
    // The colour checked below is the rank's, so this later achievement neither adds a burst nor
    // replaces the one for the rank.
    PlayerSpawnFX::PlayAchievement(avatar);
    ASSERT_EQ(LiveEffects().size(), 1u);
    const ParticleEmitter& effect = *LiveEffects().front();
    // The rank colour is brightened until its largest channel is 1: (0.5, 0.25, 0) doubles to (1,
    // 0.5, 0). Alpha is left out of the comparison.
    EXPECT_EQ(effect.style.colors.front().WithAlpha(1), Color(1, 0.5f, 0));

    avatar.SetPosition({2, 0, 0});
    engine.Step();
    // The effect follows to x = 2 while the avatar is active, then stays there when an inactive
    // avatar moves on to 5.
    avatar.SetActive(false);
    avatar.SetPosition({5, 0, 0});
    engine.Step();
    EXPECT_EQ(effect.Object().Position(), Vec3(2, 0, 0));
}

TEST_F(Look, ASnapshotBringsBackTheCrouch) {
    auto& character = *engine.Build("[{at: [9, 5, 0], components: {CharacterMover: {}, PlayerCharacter: {}}}]")
                           .Get<PlayerCharacter>();
    character.Crouch();
    // The snapshot is taken after a simulated step, so the crouch is already in effect. Standing
    // up and simulating again changes the state, which makes SetState restore both the height and
    // the exact position.
    character.Simulate(0.02f);
    const PlayerCharacter::CharacterState crouched = character.GetState();
    character.StopCrouching();
    character.Simulate(0.02f);
    character.SetState(crouched);
    EXPECT_FLOAT_EQ(character.Mover().Height(), 1.3f);
    EXPECT_EQ(character.Mover().Position(), crouched.position);
}

} // namespace
} // namespace pimlet
