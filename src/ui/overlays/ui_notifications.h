// The toasts for an achievement, a new rank and a newly arrived player.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/progress_manager.h"
#include "engine/audio/sound_event.h"

namespace pimlet {

class Image;
class Toast;

// What a toast says: its title and its description, in the player's language at the moment of asking.
struct ToastText {
    std::string title, description;
};
using ToastWords = std::function<ToastText()>;

// Each toast is asked for its words again when the player changes language, so it speaks the new one.
class UINotifications : public Component {
public:
    void Describe(Fields& fields) override;

    void OpenAchievement(ToastWords words, Rank rank);
    // Waits its turn behind an achievement's toast.
    void OpenRankUp(const ProgressManager::RankData& rankData, int points, std::function<void()> onShown);
    void OpenNewPlayer(std::string userName);

    void BringToFront();

private:
    void OnStart() override;
    void OnUpdate() override;
    void Open(Toast& toast, ToastWords words, const SoundEvent& sound);
    void Retell();
    // Under the shortcut buttons a toast would cover what some pages, the emote wheel and the player list need, so it
    // waits for them.
    static bool IsToastSpotFree();
    Routine ShowWhenFree(Toast& toast, ToastWords words, SoundEvent sound);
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
    std::map<Ref<Toast>, ToastWords> m_words; // what each toast said last
};

} // namespace pimlet
