// The local player's avatar, the achievement and emote lists, and the stack of requests that decides whether the
// mouse and the keys belong to the avatar or to a menu.
#pragma once

#include "core/catalogues/achievement_data.h"
#include "core/catalogues/emote_data.h"
#include "core/singleton.h"
#include "engine/content/resources.h"

namespace pimlet {

class NetworkedPimlet;

class GameManager : public Singleton<GameManager> {
public:
    // OwnedPimlet from anywhere: null without a manager or an avatar.
    static NetworkedPimlet* LocalPimlet();

    void Describe(Fields& fields) override;

    const pimlet::AchievementDataList& AchievementDataList() const { return *m_achievementDataList; }
    const pimlet::EmoteDataList& EmoteDataList() const { return *m_emoteDataList; }

    // The topmost request decides. With none, the cursor is free and the avatar takes no input.
    bool IsCursorLocked() const;
    void AddCursorLock(bool lockCursor, const Component* owner);
    void RemoveCursorLock(const Component* owner);

    // Overrides the stack until it next changes.
    void LockControls(bool lockControls);

    Ref<NetworkedPimlet> OwnedPimlet;

    // The owned avatar has loaded its progress and told the server.
    Signal<NetworkedPimlet&> OnOwnedPimletInit;

private:
    struct OwnerLockState {
        Ref<const Component> Owner;
        bool LockState;
    };

    void ClaimInstance() override;
    void OnLateUpdate() override;

    std::vector<OwnerLockState> m_cursorOwnerLockStates;
    Resource<pimlet::AchievementDataList> m_achievementDataList;
    Resource<pimlet::EmoteDataList> m_emoteDataList;
};

} // namespace pimlet
