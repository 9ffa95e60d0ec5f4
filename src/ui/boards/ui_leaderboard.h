// The board in the square. It scrolls through those who are connected and then through the all-time list, for ever, on
// a handful of rows that it binds anew as they leave the top. Lengths are in the units of its canvas.
#pragma once

#include "core/leaderboard/leaderboard_manager.h"
#include "engine/content/object_template.h"

namespace pimlet {

class CanvasGroup;
class Label;
class UILeaderboardEntry;
class Widget;

class UILeaderboard : public Component {
public:
    void Describe(Fields& fields) override;

    // Starts the cycle. It runs by itself whenever the client receives the leaderboard.
    void Init();

private:
    enum class EStep : uint8_t { WAIT_INIT, SCROLL_DOWN, WAIT_END, TRANSITION };

    static constexpr int POOL_BUFFER = 2;
    static constexpr int CULLING_INTERVAL = 60; // frames

    void OnStart() override;
    void OnUpdate() override;

    void SetConnectedOnlyMode();
    void SetAllTimeMode();
    void ChangeMode();
    void UpdateLeaderboardEntries();
    void BindRow(UILeaderboardEntry& entry, int row);

    void Advance(float deltaTime);
    void Enter(EStep step);
    bool Scroll(float deltaTime);
    void CheckCulling();
    void Cull(bool far);
    float LineHeight() const { return m_entryHeight + m_spacing; }

    Ref<Label> m_titleText;
    Ref<Widget> m_leaderboardEntryParent;
    ObjectTemplate m_leaderboardEntryPrefab;
    Ref<CanvasGroup> m_canvasGroup;
    int m_lineShowCount = 11;
    float m_entryHeight = 0.75f;
    float m_spacing = 0.15f;
    float m_scrollSpeed = 0.2f;
    float m_scrollEndOffset = 7;
    float m_scrollMinDuration = 10;
    float m_waitInitDuration = 3;
    float m_waitEndDuration = 3;
    float m_transitionDuration = 2;
    float m_fadeDuration = 0.5f;
    float m_startCullingDistanceSq = 2000;
    float m_startCullingDistanceSqAndroid = 1100;

    std::vector<LeaderboardManager::CompleteLeaderboardData> m_leaderboardPimlets;
    std::vector<Ref<UILeaderboardEntry>> m_leaderboardEntries;
    bool m_initialized = false;
    bool m_mode = false; // the all-time list is showing
    bool m_culled = false;
    EStep m_step = EStep::WAIT_INIT;
    float m_waitElapsedTime = 0;
    double m_scrolled = 0;
    int m_activeCount = 0;
    int m_firstRow = 0;
};

} // namespace pimlet
