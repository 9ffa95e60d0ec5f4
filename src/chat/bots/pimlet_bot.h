// A bot's brain, which the server adds to its avatar. It walks about, jumps, emotes and chats, or dances on the spot.
#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace pimlet {

class NetworkedPimlet;
class NetworkedThirdPersonCharacter;
class PimletAnimator;

class PimletBot : public Component {
public:
    enum class State { Idle, Walk, Emote, Dance };
    enum class Role { Wanderer, EmoteSpammer, Dancer };

    void Init(Vec3 center, float wanderRadius, Role role);
    void StartSyncedDance();

private:
    void OnUpdate() override;
    void OnDisable() override;

    void RecoverFromFall();
    void Think(float deltaTime);
    void Walk(float deltaTime);
    bool IsEmoteOver();
    void Chat();

    void ChooseNextAction();
    void StandStill();
    void StartIdle(float duration);
    void StartWalk();
    void StartEmote();
    void RequestDance();
    Vec3 PickWalkTarget() const;

    Ref<NetworkedPimlet> m_pimlet;
    Ref<NetworkedThirdPersonCharacter> m_character;
    Ref<PimletAnimator> m_animator;
    Vec3 m_center;
    float m_wanderRadius = 0;
    Role m_role = Role::Wanderer;

    State m_state = State::Idle;
    float m_stateTimer = 0;
    Vec3 m_target;
    bool m_emoteCancelable = false;
    bool m_emoteStarted = false;
    double m_emoteRequestTime = 0;
    std::optional<double> m_jumpReleaseTime;
    double m_nextChatTime = 0;
};

} // namespace pimlet
