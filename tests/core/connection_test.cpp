/*
 * Pins what two ends of a connection must agree on: the bytes of messages, the reading and judging
 * of version numbers, the reason shown for a disconnect, and which objects are active on a host or
 * a dedicated server. The message tests compare exact bytes, because a changed field order or enum
 * number would be misread at the other end. The last test starts real network roles on one engine.
 */
#include <gmock/gmock.h>

#include "core/connection/disconnect_info.h"
#include "core/connection/game_version_authenticator.h"
#include "core/connection/network_auto_enabler.h"
#include "core/messages/connection_messages.h"
#include "core/messages/housing_messages.h"
#include "core/messages/leaderboard_data.h"
#include "core/messages/mail_messages.h"
#include "core/messages/mini_game_messages.h"
#include "engine/base/crypto.h"
#include "engine/net/install.h"
#include "engine/net/network_manager.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

std::string HexOf(const auto& value) {
    return ToHex(WireWriter()(value).Bytes());
}

TEST(Messages, KeepTheirFormsOnTheWire) {
    EXPECT_EQ(HexOf(VersionRequestBroadcast{4, 2, 3}), "040203");
    EXPECT_EQ(HexOf(VersionResultBroadcast{VersionStatus::UpdateRequired, "4"}), "020234");
    EXPECT_EQ(HexOf(DisconnectNoticeBroadcast{DisconnectReason::Kicked, ""}), "0400");
    // Whole numbers are zigzag coded, so the count 2 is 04 and the name's length 3 is 06. A
    // present entry starts with 00 and an absent one is 01 alone; the score 150 is 9600, two bytes
    // with the low one first.
    EXPECT_EQ(HexOf(LeaderboardDataList{LeaderboardData{"Ann", 150}, std::nullopt}),
              "04"
              "0006416e6e9600"
              "01");
    EXPECT_EQ(HexOf(HouseSummary{}), "0000");
    EXPECT_EQ(HexOf(MailLetter{1, "A", -1, "B", "C", true}), "020241010242024301");
    EXPECT_EQ(HexOf(HousingMessage::LayoutSlow) + HexOf(MailResult::NoIdentity), "0e09");
    EXPECT_EQ(HexOf(FootballTouchKind::Resync) + HexOf(QuizState::ENDED), "0808");

    WireWriter item;
    item(FurnitureItem{1, -2, 3, -4, 5, -6, 150});
    EXPECT_EQ(item.Size(), 12u);
    // Six fields come back exact, negative ones included, but the last one does not: 150 is read
    // as 0.
    EXPECT_EQ(WireReader(item.Bytes()).Take<FurnitureItem>(), (FurnitureItem{1, -2, 3, -4, 5, -6, 0}));
}

TEST(GameVersion, ReadsWhatItCan) {
    // Parsing never fails: a suffix and a fourth part are dropped, spaces are ignored, and an
    // absent part or one beyond a byte reads as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"4.1.0-rc.1+build5", "4.1.0"}, {"4.1", "4.1.0"}, {"4..2", "4.0.2"},
        {"256.1.1", "0.1.1"},           {"", "0.0.0"},    {" 4 . 2 .3.9", "4.2.3"},
    };
    for (const auto& [text, version] : cases) EXPECT_EQ(GameVersion::Parse(text).ToString(), version) << text;
}

TEST(GameVersion, TheTwoMinimumsDecideAndChangeOnlyTogetherWithSense) {
    TestEngine engine;
    auto& versions = SceneObject::Create("Network").Add<GameVersionAuthenticator>();
    ASSERT_TRUE(versions.TrySetMinVersions("4.0.2", "4.0.5"));
    EXPECT_EQ(versions.Evaluate({4, 0, 1}), VersionStatus::UpdateRequired);
    EXPECT_EQ(versions.Evaluate({4, 0, 2}), VersionStatus::UpdateRecommended);
    EXPECT_EQ(versions.Evaluate({4, 0, 5}), VersionStatus::UpToDate);
    EXPECT_EQ(versions.Evaluate({4, 1, 0}), VersionStatus::UpToDate);

    // Setting a minimum is stricter than parsing. "5.0.0" is valid by itself, so the check after
    // this loop shows that one bad value keeps the good one from being stored too.
    for (const char* bad : {"4.1", "4.1.256", "4.+1.0", "4.1.0-rc", " 4.1.0", "4. 1.0", "4.1.0 "})
        EXPECT_FALSE(versions.TrySetMinVersions("5.0.0", bad));
    EXPECT_EQ(versions.MinVersion(), (GameVersion{4, 0, 2}));
    EXPECT_TRUE(versions.TrySetMinVersions("4.1.0", std::nullopt));
    // The minimum rose above the old warning of 4.0.5, so the warning was lifted with it.
    EXPECT_EQ(versions.MinVersionWarning(), (GameVersion{4, 1, 0}));
}

TEST(DisconnectInfo, ANoticeOutranksATimeOutInEitherOrder) {
    const DisconnectInfo::Outcome kicked{DisconnectReason::Kicked, "spam"};
    // The pending reason is static and outlives a test, so each attempt has to start by clearing
    // it.
    DisconnectInfo::BeginAttempt();
    DisconnectInfo::SetPendingIfNone(DisconnectReason::ConnectionLost);
    DisconnectInfo::SetPending(kicked.reason, kicked.detail);
    DisconnectInfo::SetPendingIfNone(DisconnectReason::ConnectionLost);
    // None must not wipe out the notice that is already there.
    DisconnectInfo::SetPending(DisconnectReason::None);
    EXPECT_EQ(DisconnectInfo::Peek(), kicked);
}

TEST(NetworkAutoEnabler, TellsAHostFromADedicatedServer) {
    // The namespace is spelled out because inside a test body the plain name Setup finds a member
    // of GoogleTest's Test class.
    TestEngine engine({&InstallNet, [](pimlet::Setup& setup) { setup.Components<NetworkAutoEnabler>(); }});
    auto& network = SceneObject::Create("Network").Add<NetworkManager>();
    const SceneObject& forServers = engine.Build("- components: {NetworkAutoEnabler: {isServerOnlyEnabled: true}}");
    const SceneObject& forHosts = engine.Build("- components: {NetworkAutoEnabler: {isServerClientEnabled: true}}");

    ASSERT_TRUE(network.StartHost());
    EXPECT_TRUE(forHosts.IsActive() && !forServers.IsActive());
    // The same two objects are used again, so both must change their state when the server starts
    // in its other role.
    network.StopServer();
    network.Settings().listen = {{"local", "localhost", 0}};
    ASSERT_TRUE(network.StartServer());
    EXPECT_TRUE(forServers.IsActive() && !forHosts.IsActive());
}

} // namespace
} // namespace pimlet
