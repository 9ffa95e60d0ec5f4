#include "app/options.h"

#include <gmock/gmock.h>

#include "engine/base/text.h"
#include "support/temp_folder.h"

namespace pimlet {
namespace {

using testing::HasSubstr;

struct OptionsTest : testing::Test {
    TempFolder folder;

    auto Parse(std::string_view line) const {
        return ParseOptions(SplitWords(ReplaceAll(line, "DIR", folder.Path().string())));
    }
};

TEST_F(OptionsTest, TheCommandLineWinsOverTheConfigFile) {
    folder.Write("town.ini", "tick-rate = 20\nserver = true\nadmin-password = \"open sesame\"\n");
    const auto options = std::get<LaunchOptions>(
        Parse("--config DIR/town.ini --tick-rate 60 --listen ws://[::1]:80 --listen 127.0.0.1:7 --data-dir DIR/a/b"));
    EXPECT_TRUE(options.server);
    EXPECT_EQ(options.tickRate, 60);
    EXPECT_EQ(options.adminPassword, "open sesame");
    EXPECT_THAT(options.listen, testing::ElementsAre("ws://[::1]:80", "127.0.0.1:7"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a/b"));
}

TEST_F(OptionsTest, TheConfigFileTunesTheDatagramTransport) {
    const nerivo::NerivoConfig defaults = std::get<LaunchOptions>(Parse("")).nerivo;
    EXPECT_EQ(defaults.MaximumConnectionsPerAddress, 16u);
    EXPECT_EQ(defaults.Security.BanMinutes, 10u);
    EXPECT_EQ(defaults.MaximumSegments, 0u);
    EXPECT_EQ(defaults.Reliable.ResendMilliseconds, 250u);
    EXPECT_EQ(defaults.NatTraversal.Mode, nerivo::NatTraversalMode::Disabled);

    folder.Write("line.ini",
                 "nerivo-max-segments = 8\nnerivo-long-unreliable = reliable\nnerivo-nat = full-cone\n"
                 "nerivo-telemetry = true\nnerivo-simulate = true\nnerivo-simulate-latency-ms = 80\n"
                 "nerivo-simulate-loss = 0.1\nnerivo-ban-minutes = 0\n");
    const nerivo::NerivoConfig config = std::get<LaunchOptions>(Parse("--config DIR/line.ini")).nerivo;
    EXPECT_EQ(config.MaximumSegments, 8u);
    EXPECT_EQ(config.UnreliableSegmentMode, nerivo::UnreliableSegmentMode::SegmentReliable);
    EXPECT_EQ(config.NatTraversal.Mode, nerivo::NatTraversalMode::FullCone);
    EXPECT_TRUE(config.EnableTelemetry);
    EXPECT_TRUE(config.LatencySimulator.IsEnabled);
    EXPECT_EQ(config.LatencySimulator.BaseLatencyMilliseconds, 80u);
    EXPECT_EQ(config.LatencySimulator.PacketLossChance, 0.1);
    EXPECT_EQ(config.Security.BanMinutes, 0u);
    EXPECT_EQ(config.MaximumConnectionsPerAddress, 16u);
}

TEST_F(OptionsTest, AMistakeGivesOneLineThatNamesIt) {
    folder.Write("typo.ini", "tick-rat = 20\n");
    folder.Write("bare.ini", "server\nadmin-password # to be given\n");
    const std::pair<const char*, const char*> cases[] = {
        {"--fly", "--fly"},
        {"--tick-rate 0", "--tick-rate"},
        {"--platform toaster", "toaster"},
        {"--connect tcp://host", "tcp"},
        {"--listen host:99999", "host:99999"},
        {"--server --connect host", "excludes"},
        {"--admin-password=secret", "PIMLET_ADMIN_PASSWORD"},
        {"--config DIR/missing.ini", "missing.ini"},
        {"--config DIR/typo.ini", "typo.ini: 'tick-rat' is no option"},
        {"--config DIR/bare.ini", "bare.ini: admin-password: has no value"},
        {"--data-dir DIR/typo.ini/saves", "save folder"},
        {"--nerivo-simulate-loss 2", "--nerivo-simulate-loss"},
        {"--nerivo-nat sideways", "sideways"},
        {"--nerivo-max-segments 256", "--nerivo-max-segments"},
        {"--nerivo-mtu 1500", "--nerivo-mtu 1500 is more than --nerivo-max-packet-size 1400"},
        {"--nerivo-mtu 100", "--nerivo-mtu"},
        {"--nerivo-ack-interval-ms 5", "--nerivo-ack-interval-ms"},
        {"--nerivo-ack-interval-ms 5000", "--nerivo-ack-interval-ms"},
        {"--nerivo-segment-assemblies 0", "--nerivo-segment-assemblies"},
        {"--nerivo-packets-per-second 100", "--nerivo-packets-per-second"},
        {"--nerivo-bytes-per-second 100000", "--nerivo-bytes-per-second"},
        {"--nerivo-nat-interval-ms 0", "--nerivo-nat-interval-ms"},
        {"--nerivo-keep-alive-ms 60000", "--nerivo-keep-alive-ms"},
        {"--nerivo-simulate-latency-ms 3600000", "--nerivo-simulate-latency-ms"},
    };
    for (const auto& [line, culprit] : cases) {
        const auto exit = std::get<EarlyExit>(Parse(line));
        EXPECT_NE(exit.code, 0) << line;
        EXPECT_THAT(exit.text, HasSubstr(culprit));
        EXPECT_THAT(exit.text, Not(HasSubstr("\n")));
    }
}

} // namespace
} // namespace pimlet
