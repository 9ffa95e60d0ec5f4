// The base of every scoreboard's presenter. It chooses the board's detail by the camera's distance, fills it again when
// the game has changed, runs its timer, and presents the waiting phases, which all games share.
// The board's forward points away from its reader.
#pragma once

#include <optional>
#include <string>

#include "engine/net/synced_list.h"
#include "minigames/scoreboard/mini_game_board_view.h"

namespace pimlet {

class UIMiniGameBoard : public Component {
public:
    enum class Phase : int32_t { Idle, Preparation, Starting, Started, Ended };
    enum class TimerTarget : int32_t { None, HeroMmss, HeroSeconds, SubMmss };

    static constexpr std::string_view UnknownName = "...";

    void Describe(Fields& fields) override;

protected:
    using Lod = MiniGameBoardView::Lod;
    using StateTone = MiniGameBoardView::StateTone;
    using RowKind = MiniGameBoardView::RowKind;
    using ValueTint = MiniGameBoardView::ValueTint;

    // The games' own phases have the same numbers. Any other counts as idle.
    static Phase ToPhase(auto state) {
        const auto phase = static_cast<Phase>(state);
        return phase > Phase::Idle && phase <= Phase::Ended ? phase : Phase::Idle;
    }
    // From the table UI.
    static std::string Text(std::string_view key);

    // Every change of the game that the board shows calls MarkDirty.
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    virtual Phase GetPhase() const = 0;
    virtual float GetTimerRemaining() const = 0;
    // -1 while the client does not run.
    virtual int GetLocalClientId() const = 0;
    virtual const SyncedList<int32_t>& JoinedIds() const = 0;
    virtual int MinPlayers() const = 0;
    virtual int MaxPlayers() const = 0;
    virtual std::string StartingSubText() const = 0;
    virtual void PresentStarted() = 0;
    virtual void PresentEnded() = 0;
    virtual void PresentIdle();
    virtual void PresentPreparation();
    virtual void PresentStarting();

    MiniGameBoardView& View() const { return *m_view; }
    void MarkDirty() { m_dirty = true; }
    void RefreshAt(double unscaledTime) { m_refreshAt = unscaledTime; }

    // Shows the game's timer there, until the next rebuild.
    void BindTimer(TimerTarget target, std::string subPrefix = {});
    // UnknownName until the name has arrived, when the board is rebuilt.
    std::string GetPlayerName(int clientId);
    bool IsLocalPlayer(int clientId) const { return clientId == m_localClientId; }
    void PresentPlayer(int row, RowKind kind, int number, int clientId);
    void PresentJoinedRoster();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLocaleChanged();
    void PollVisibility();
    Lod WantedLod() const;
    void Rebuild();
    void Present(Phase phase);
    void TickTimer(bool forced);

    Ref<MiniGameBoardView> m_view;
    float m_nearDistance = 30;
    float m_maxVisibleDistance = 150; // 0 for any distance
    float m_visibilityPollInterval = 0.25f;
    float m_nameRetryInterval = 0.5f;

    bool m_dirty = true;
    std::optional<Phase> m_lastPhase;
    double m_nextVisibilityPoll = 0;
    double m_refreshAt = 0;
    double m_nextNameRetry = 0;
    bool m_hasUnresolvedName = false;
    int m_localClientId = -1;
    TimerTarget m_timerTarget = TimerTarget::None;
    std::string m_timerSubPrefix;
    int m_lastTimerSeconds = -1;
};

} // namespace pimlet
