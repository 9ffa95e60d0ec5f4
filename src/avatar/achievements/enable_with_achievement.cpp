/*
 * Activates the object at once if the local avatar already has the achievement, and otherwise when
 * its unlock signal brings the matching id.
 */
#include "avatar/achievements/enable_with_achievement.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"

namespace pimlet {

void EnableWithAchievement::Describe(Fields& fields) {
    fields.Required("achievementIdCondition", m_achievementIdCondition).Required("objectToEnable", m_objectToEnable);
}

void EnableWithAchievement::OnStart() {
    if (GameManager* game = GameManager::Instance())
        game->OnOwnedPimletInit.Connect(this, &EnableWithAchievement::Watch);
    // The avatar may have been set up before this component started, so it is looked at directly
    // as well as through the signal.
    if (NetworkedPimlet* avatar = GameManager::LocalPimlet()) Watch(*avatar);
}

void EnableWithAchievement::Watch(NetworkedPimlet& avatar) {
    if (avatar.IsAchievementUnlocked(m_achievementIdCondition)) return m_objectToEnable->SetActive(true);
    avatar.OnAchievementUnlocked.Connect(this, [this](AchievementId id) {
        if (id == m_achievementIdCondition) m_objectToEnable->SetActive(true);
    });
}

} // namespace pimlet
