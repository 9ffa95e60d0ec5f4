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
