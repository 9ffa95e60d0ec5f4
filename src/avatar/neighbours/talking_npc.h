// A neighbour who speaks when the local player walks up. Nothing about it is networked. Use the template Neighbour.
#pragma once

#include "core/achievement_id.h"
#include "engine/audio/sound_event.h"
#include "engine/scene/component.h"

namespace pimlet {

class NetworkedPimlet;
class UIChatBubble;

class TalkingNPC : public Component {
public:
    static constexpr int SOCIAL_BUTTERFLY_NPC_COUNT = 33;

    // Of the neighbours that count, in this run of the game.
    static int TotalTalkingNPCCount();
    static int TalkedTalkingNPCCount();

    void Describe(Fields& fields) override;

    // Starts or stops talking by how near the player is. TalkingNPCUpdater calls it in turn.
    void CustomUpdate();

private:
    void OnStart() override;
    void OnDisable() override;

    void StartTalking(NetworkedPimlet& player);
    void CountConversation();
    Routine StopTalking();
    Routine UnlockSocialButterfly();

    Ref<SceneObject> m_canvas;
    Ref<UIChatBubble> m_chatBubble;
    SoundEvent m_voiceLine;
    float m_distanceStartChatting = 3;
    float m_distanceStopChatting = 3.5f;
    bool m_countTowardsAchievement = true;
    AchievementId m_talkAchievement = AchievementId::NONE;

    bool m_active = false;
    bool m_hiding = false;
    bool m_alreadyTalkedTo = false;
    bool m_talkAchievementUnlocked = false;
};

// Marks an object as a neighbour, for whoever edits the scene.
class TalkingNPCAuthoring : public Component {};

} // namespace pimlet
