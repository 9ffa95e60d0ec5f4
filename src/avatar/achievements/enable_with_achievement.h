// Shows an object, which the scene keeps inactive, once the local player has an achievement.
#pragma once

#include "core/achievement_id.h"
#include "engine/scene/component.h"

namespace pimlet {

class NetworkedPimlet;

class EnableWithAchievement : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void Watch(NetworkedPimlet& avatar);

    AchievementId m_achievementIdCondition = AchievementId::NONE;
    Ref<SceneObject> m_objectToEnable;
};

} // namespace pimlet
