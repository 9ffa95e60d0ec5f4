// Being away from the keyboard: noticing it on the owner, telling everybody, and showing the message that a player
// left to those who come close.
#pragma once

#include <string>

#include "engine/net/net_component.h"

namespace pimlet {

class NetworkedPimlet;

class PimletAfk {
public:
    static constexpr double AFK_DELAY = 300;
    static constexpr int AFK_MESSAGE_MAX_LENGTH = 100;
    static constexpr float AFK_BUBBLE_START_DISTANCE = 3.0f;
    static constexpr float AFK_BUBBLE_STOP_DISTANCE = 3.5f;

    static std::string SanitizeAfkMessage(std::string_view message);

    explicit PimletAfk(NetworkedPimlet& pimlet);

    void StartAsOwner();
    void UpdateAsOwner();
    void Disable();

    void NotifyActivity();
    // Gives the message as the others will see it.
    std::string GoAfk(std::string_view message);

private:
    void UpdateAfk();
    void SetAfk(bool isAfk);
    void OnAfkRequested(bool isAfk, const std::string& message);
    void OnAfkMessageChanged(const std::string& message);

    void UpdateOwnAfkBubble();
    void UpdateAfkBubbles();
    bool IsWithinBubbleRange(const NetworkedPimlet& other) const;
    void ShowAfkBubble(const std::string& message);
    void HideAfkBubble();

    NetworkedPimlet& m_pimlet;
    std::string m_ownAfkMessage;
    double m_lastActivityTime = 0;
    bool m_afkRequested = false; // what the server was last told
    bool m_wasEmoting = false;
    bool m_afkBubbleShown = false;
    int m_afkShowing = 0; // the bubble's number for it

    ServerCall<bool, std::string> RpcServer_SetAfk;
};

} // namespace pimlet
