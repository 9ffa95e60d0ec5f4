// The toasts for an achievement, a new rank and a newly arrived player.
#pragma once

#include <functional>
#include <string>

#include "core/progress_manager.h"
#include "engine/audio/sound_event.h"

namespace pimlet {

class Image;
class Toast;

class UINotifications : public Component {
public:
    void Describe(Fields& fields) override;

    void OpenAchievement(std::string title, std::string description, Rank rank);
    // Waits its turn behind an achievement's toast.
    void OpenRankUp(const ProgressManager::RankData& rankData, int points, std::function<void()> onShown);
    void OpenNewPlayer(std::string description);

    void BringToFront();

private:
    void OnUpdate() override;
    // Under the shortcut buttons a toast would cover what some pages, the emote wheel and the player list need, so it
    // waits for them.
    static bool IsToastSpotFree();
    Routine ShowWhenFree(Toast& toast, std::string title, std::string description, SoundEvent sound);
    Routine ShowRankUp(ProgressManager::RankData rankData, int points, std::function<void()> onShown);

    Ref<Toast> m_achievementNotification;
    Ref<Toast> m_newPlayerNotification;
    Ref<Toast> m_rankUpNotification;
    Ref<Image> m_achievementNotificationBgImage;
    Ref<Image> m_rankUpNotificationBgImage;
    SoundEvent m_notificationEventRef;
    SoundEvent m_bronzeEventRef;
    SoundEvent m_silverEventRef;
    SoundEvent m_goldEventRef;
    SoundEvent m_rankUpEventRef;
    int m_waiting = 0;
};

} // namespace pimlet
