// The sign in the square that counts the players online, names the last to arrive, and counts every join there has
// ever been. While few are online it also announces each newcomer with a toast.
#pragma once

#include "engine/net/net_component.h"

namespace pimlet {

class Label;
class NetworkedPimlet;

class InformationPanel : public NetComponent {
public:
    static constexpr std::string_view TOTAL_PLAYER_COUNT_KEY = "TOTAL_PLAYER_COUNT";

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStartNetwork() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopNetwork() override;
    void CountJoin();
    void ShowArrival(const NetworkedPimlet& avatar, const std::string& userName);
    void ShowOnlineCount();

    Synced<int32_t> m_totalPlayerCount{this, 0};
    Ref<Label> m_onlinePlayerText;
    Ref<Label> m_lastPlayerNameText;
    Ref<Label> m_totalPimletCountText;
};

} // namespace pimlet
