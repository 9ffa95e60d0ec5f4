/*
 * Checks how the command line and the config file become launch options, or an early exit with a
 * message for the operator. Each test writes small config files into a temporary folder, parses a
 * line that points at them, and looks at which of the two results came back. The tests go from
 * values that are accepted, through quoting and save folders, to the exact wording of mistakes.
 * The last one takes its option names from the help text, so the layout of that text matters to
 * it.
 */
#include "app/options.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <set>

#include "engine/base/text.h"
#include "support/temp_folder.h"

namespace pimlet {
namespace {

using testing::HasSubstr;

// GoogleTest makes a new fixture for each test, so files written by one test are not there for the
// next.
struct OptionsTest : testing::Test {
    TempFolder folder;

    auto Parse(std::string_view line) const {
        // DIR stands for the temporary folder in a test's line. The line is split into words
        // afterwards, so an argument that is empty or holds a space cannot be given this way; such
        // tests call ParseOptions themselves.
        return ParseOptions(SplitWords(ReplaceAll(line, "DIR", folder.Path().string())));
    }
};

TEST_F(OptionsTest, TheCommandLineWinsOverTheConfigFile) {
    folder.Write("town.ini", "tick-rate = 20\nserver = true\nadmin-password = \"open sesame\"\n");
    // std::get throws when the variant holds the other alternative, so a line that is refused by
    // surprise fails the test here.
    const auto options = std::get<LaunchOptions>(
        Parse("--config DIR/town.ini --tick-rate 60 --listen ws://[::1]:80 --listen 127.0.0.1:7 --data-dir DIR/a/b"));
    // Only the file names the server flag and the password, so both must survive beside the
    // options of the command line. The tick rate stands in both places, and there 60 beats 20.
    EXPECT_TRUE(options.server);
    EXPECT_EQ(options.tickRate, 60);
    EXPECT_EQ(options.adminPassword, "open sesame");
    // A repeated listen option adds to the list, in the order given, rather than replacing what
    // came before.
    EXPECT_THAT(options.listen, testing::ElementsAre("ws://[::1]:80", "127.0.0.1:7"));
    // Nothing in the test makes this folder, so parsing has to create it together with its parent.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a/b"));
}

TEST_F(OptionsTest, TheConfigFileTunesTheDatagramTransport) {
    // An empty command line gives the defaults, against which the values read from the file are
    // told apart below.
    const nerivo::NerivoConfig defaults = std::get<LaunchOptions>(Parse("")).nerivo;
    EXPECT_EQ(defaults.MaximumConnectionsPerAddress, 24u);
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
    // The default is 10, so this shows that a zero in the file counts as a value and not as an
    // option left out.
    EXPECT_EQ(config.Security.BanMinutes, 0u);
    // The file does not mention this limit, so the default of 24 must remain although its
    // neighbours were changed.
    EXPECT_EQ(config.MaximumConnectionsPerAddress, 24u);

    // The limit holds for every transport, and keeps its older name too.
    for (const char* name : {"connections-per-address", "nerivo-connections-per-address"}) {
        // Each round overwrites the file with just one of the two names. As the default is 24, a
        // result of 5 can only come from that name.
        folder.Write("limit.ini", fmt::format("{} = 5\n", name));
        EXPECT_EQ(std::get<LaunchOptions>(Parse("--config DIR/limit.ini")).nerivo.MaximumConnectionsPerAddress, 5u)
            << name;
    }
}

TEST_F(OptionsTest, AnEmptyWebAddressIsNoneAndAListMaySpanLines) {
    folder.Write("town.ini",
                 "manifest-url =\nmap-url = \"\"\nsocial-url = [\"https://a.example\",\n  \"https://b.example\"]\n");
    // The words are passed as a list because the empty address after --download-url would be lost
    // in a line split at spaces.
    const auto options = std::get<LaunchOptions>(
        ParseOptions({"--config", (folder.Path() / "town.ini").string(), "--download-url", ""}));
    // Nothing after the equals sign, a pair of quotes and an empty argument all mean no address.
    // Other options, such as data-dir, refuse an empty value, as a later test shows.
    EXPECT_EQ(options.links.manifest, "");
    EXPECT_EQ(options.links.map, "");
    EXPECT_EQ(options.links.download, "");
    EXPECT_THAT(options.links.social, testing::ElementsAre("https://a.example", "https://b.example"));
}

// Passwords and folder names may hold what the file also uses for comments and lists.
TEST_F(OptionsTest, AQuotedValueKeepsItsHashesSpacesAndCommas) {
    // The folder's name holds a space, a comma and a hash at once, and is written in single quotes
    // below, while the password uses double quotes. The hashes after the closing quotes still
    // begin comments.
    const std::filesystem::path saves = folder.Path() / "my saves, #2";
    folder.Write("town.ini", fmt::format("admin-password = \"open # sesame, now\" # said Ali\n"
                                         "data-dir = '{}'   # for the town\nserver = true # a comment\n",
                                         saves.string()));
    const auto options = std::get<LaunchOptions>(Parse("--config DIR/town.ini"));
    EXPECT_EQ(options.adminPassword, "open # sesame, now");
    EXPECT_EQ(options.dataDir, saves);
    EXPECT_TRUE(options.server);
}

// The game then plays without saving, and says so.
TEST_F(OptionsTest, ASaveFolderThatCannotBeWrittenIsUsedAllTheSame) {
    std::filesystem::create_directory(folder.Path() / "saves");
    // The existing folder has to be made before this line, as nothing can be created below the
    // path once it is read-only. Where the mount cannot be set up, the test is skipped rather than
    // failed.
    const ReadOnlyMount readOnly(folder.Path());
    if (!readOnly.Problem().empty()) GTEST_SKIP() << readOnly.Problem();
    EXPECT_EQ(std::get<LaunchOptions>(Parse("--data-dir DIR/saves")).dataDir, folder.Path() / "saves");
    // A folder that does not exist yet is another matter: it cannot be created here, so the launch
    // ends with the system's reason in the message.
    EXPECT_THAT(
        std::get<EarlyExit>(Parse("--data-dir DIR/new")).text,
        HasSubstr("cannot use the save folder " + (folder.Path() / "new").string() + ": Read-only file system"));
}

TEST_F(OptionsTest, AMistakeGivesOneLineThatNamesIt) {
    folder.Write("typo.ini", "tick-rat = 20\n");
    folder.Write("bare.ini", "server\nadmin-password # to be given\n");
    folder.Write("empty.ini", "tick-rate = 20\ndata-dir =\n");
    folder.Write("quoted.ini", "console-socket = \"\" # no console, perhaps?\n");
    folder.Write("flag.ini", "server = \n");
    folder.Write("list.ini", "listen = []\n");
    folder.Write("twice.ini", "listen = [\"127.0.0.1:1\",\n  \"127.0.0.1:2\"]\ntick-rate = 20\n\ntick-rate = 60\n");
    folder.Write("section.ini", "[server]\ntick-rate = 20\n");
    folder.Write("spaced.ini", "server = true\ndata-dir = DIR/my saves\n");
    // Each pair holds a command line and a part of the message that it must give. Often the
    // option's name is enough here; the next test compares whole messages.
    const std::pair<const char*, const char*> cases[] = {
        {"--fly", "--fly"},
        {"--tick-rate 0", "--tick-rate"},
        {"--platform toaster", "toaster"},
        {"--connect tcp://host", "tcp"},
        {"--listen host:99999", "host:99999"},
        {"--server --connect host", "excludes"},
        {"--admin-password=secret", "PIMLET_ADMIN_PASSWORD"},
        {"--config DIR/missing.ini", "missing.ini"},
        {"--config DIR/typo.ini", "typo.ini: line 1: 'tick-rat' is no option"},
        {"--config DIR/bare.ini", "bare.ini: line 2: admin-password has no value"},
        {"--config DIR/empty.ini", "empty.ini: line 2: data-dir has no value"},
        {"--config DIR/quoted.ini", "quoted.ini: line 1: console-socket has no value"},
        {"--config DIR/flag.ini", "flag.ini: line 1: server has no value"},
        {"--config DIR/list.ini", "list.ini: line 1: listen has no value"},
        {"--config DIR/twice.ini", "twice.ini: line 5: tick-rate is given twice, first on line 3"},
        {"--config DIR/section.ini", "section.ini: line 1: [server]: the file has no sections"},
        {"--config DIR/spaced.ini", "spaced.ini: line 2: data-dir takes one value: put a value with spaces"},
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
        {"--nerivo-packets-per-second +100", "--nerivo-packets-per-second"},
        {"--nerivo-ack-interval-ms 0x5", "--nerivo-ack-interval-ms"},
        {"--nerivo-bytes-per-second 100000", "--nerivo-bytes-per-second"},
        {"--nerivo-nat-interval-ms 0", "--nerivo-nat-interval-ms"},
        {"--nerivo-keep-alive-ms 60000", "--nerivo-keep-alive-ms"},
        {"--nerivo-simulate-latency-ms 3600000", "--nerivo-simulate-latency-ms"},
        {"--nerivo-receive-buffer -1", "--nerivo-receive-buffer: -1 is out of range: 0 to 2147483647"},
    };
    for (const auto& [line, culprit] : cases) {
        const auto exit = std::get<EarlyExit>(Parse(line));
        // The exit code must not be zero, so that a script that starts the game sees the failure,
        // and the message must fit on one line.
        EXPECT_NE(exit.code, 0) << line;
        EXPECT_THAT(exit.text, HasSubstr(culprit));
        EXPECT_THAT(exit.text, Not(HasSubstr("\n")));
    }
    // The value is an empty argument, which needs the list form, and the whole message is
    // compared.
    EXPECT_EQ(std::get<EarlyExit>(ParseOptions({"--console-socket", ""})).text, "--console-socket has no value");
}

// The operator reads where the mistake is and what is wrong with the value, in the file as on the command line. Lines
// before it, comments and all, count.
TEST_F(OptionsTest, AWrongValueSaysWhereAndWhatIsWrongWithIt) {
    // The first text is a line of the config file, the second the exact complaint without the
    // place. The command line is tried with the same pairs further down.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"tick-rate = abc", "tick-rate: abc is not a number"},
        {"tick-rate = 999", "tick-rate: 999 is out of range: 1 to 240"},
        {"tick-rate = 0", "tick-rate: 0 is out of range: 1 to 240"},
        {"tick-rate = 2.5", "tick-rate: 2.5 is not a whole number"},
        {"tick-rate = 99999999999999999999", "tick-rate: 99999999999999999999 is out of range: 1 to 240"},
        {"bogus = 1", "'bogus' is no option"},
        {"check-town = true", "'check-town' is no option"},
        {"nerivo-simulate-jitter-ms = 1e3", "nerivo-simulate-jitter-ms: 1e3 is not a whole number"},
        {"nerivo-simulate-loss = 0.5x", "nerivo-simulate-loss: 0.5x is not a number"},
        {"nerivo-simulate-loss = 2", "nerivo-simulate-loss: 2 is out of range: 0 to 1"},
        {"nerivo-max-retries = -1", "nerivo-max-retries: -1 is out of range: 0 to 4294967295"},
        {"nerivo-ban-minutes = soon", "nerivo-ban-minutes: soon is not a number"},
        {"nerivo-packets-per-second = 100", "nerivo-packets-per-second: 100 is out of range: 0, or 500 or more"},
        {"nerivo-packets-per-second = lots", "nerivo-packets-per-second: lots is not a number"},
        {"nerivo-connections-per-address = 1.5", "nerivo-connections-per-address: 1.5 is not a whole number"},
        {"nerivo-telemetry = maybe", "nerivo-telemetry: maybe is not true or false"},
        {"server = maybe", "server: maybe is not true or false"},
        {"platform = toaster", "platform: toaster is not one of: desktop, mobile"},
        {"nerivo-nat = upnp", "nerivo-nat: upnp is not one of: full-cone, off"},
        {"nerivo-long-unreliable = 7", "nerivo-long-unreliable: 7 is not one of: off, reliable, unreliable"},
        {"listen = \"host:99999\"", "listen: 'host:99999' is not [udp|nerivo|ws://]HOST[:PORT]"},
        {"nerivo-mtu = 1500", "nerivo-mtu 1500 is more than --nerivo-max-packet-size 1400"},
    };
    for (const auto& [line, problem] : cases) {
        // A comment, a setting and a blank line come first, so the line under test is the fourth
        // and the message must say so.
        folder.Write("town.cfg", fmt::format("# the town\ndata-dir = DIR/saves\n\n{}\n", line));
        const auto result = Parse("--config DIR/town.cfg");
        // An assertion rather than an expectation, because the std::get below would throw on the
        // other alternative.
        ASSERT_TRUE(std::holds_alternative<EarlyExit>(result)) << line;
        EXPECT_EQ(std::get<EarlyExit>(result).text,
                  fmt::format("{}/town.cfg: line 4: {}", folder.Path().string(), problem));

        // Takes the option's name up to the first space: "tick-rate = abc" gives "tick-rate", and
        // the part after "= " gives "abc" further down.
        const std::string word(line.substr(0, line.find(' ')));
        // The shell takes the quotes, a flag is given without a value, and an option is named by its first name.
        const std::set<std::string> fileOnly{"nerivo-mtu", "listen", "server", "nerivo-connections-per-address"};
        // A problem that starts with a quote is about an unknown name and not a wrong value, so it
        // has no counterpart to try on the command line.
        if (problem.starts_with('\'') || fileOnly.contains(word)) continue;
        const std::string value(line.substr(line.find("= ") + 2));
        const auto given = ParseOptions({"--" + word, value, "--data-dir", (folder.Path() / "saves").string()});
        ASSERT_TRUE(std::holds_alternative<EarlyExit>(given)) << line;
        // Here the message starts with the option and has no file or line: "--tick-rate: abc is
        // not a number".
        EXPECT_EQ(std::get<EarlyExit>(given).text, "--" + std::string(problem)) << "on the command line";
    }

    // A repeated option is named at the line that holds the wrong value.
    const std::string unusable = (folder.Path() / "town.cfg/saves").string();
    // The wrong listen value comes last in two files and first in another, so naming always the
    // first or always the last line would fail. In the last file the save folder lies beneath the
    // config file itself, and no folder can be made inside a regular file.
    const std::pair<std::string, std::string> files[] = {
        {"listen = udp://0.0.0.0:1\nlisten = [\"ws://0.0.0.0:2\", \"host:99999\"]\n",
         "line 2: listen: 'host:99999' is not [udp|nerivo|ws://]HOST[:PORT]"},
        {"listen = udp://0.0.0.0:1\nlisten = gopher://x:1\n",
         "line 2: listen: 'gopher' is no transport: use udp, nerivo or ws"},
        {"listen = gopher://x:1\nlisten = udp://0.0.0.0:1\n",
         "line 1: listen: 'gopher' is no transport: use udp, nerivo or ws"},
        {"# saves\ndata-dir = " + unusable + "\n",
         "line 2: data-dir: cannot use the save folder " + unusable + ": Not a directory"},
    };
    for (const auto& [text, problem] : files) {
        folder.Write("town.cfg", text);
        const auto result = Parse("--config DIR/town.cfg");
        ASSERT_TRUE(std::holds_alternative<EarlyExit>(result)) << text;
        EXPECT_EQ(std::get<EarlyExit>(result).text, fmt::format("{}/town.cfg: {}", folder.Path().string(), problem));
    }

    // One given on the command line wins, and the file's is never judged.
    folder.Write("town.cfg", "tick-rate = abc\n");
    // The save folder is given too, which keeps the one that parsing creates inside the temporary
    // folder.
    EXPECT_TRUE(std::holds_alternative<LaunchOptions>(Parse("--config DIR/town.cfg --tick-rate 20 --data-dir DIR/s")));
}

// Every option that --help calls a number, so that one added later is covered too.
TEST_F(OptionsTest, NoNumberTakesNotANumberOrAnInfinity) {
    // Asking for help also ends the launch early, so its text arrives as an EarlyExit.
    const std::string help = std::get<EarlyExit>(Parse("--help")).text;
    std::vector<std::string> names;
    for (const std::string& line : Split(help, '\n')) {
        const std::vector<std::string> words = SplitWords(line);
        // Picks the lines whose first word is an option and whose second begins with a number
        // type. Prefixes are compared, so anything that follows the type in the same word does no
        // harm.
        if (words.size() >= 2 && words[0].starts_with("--") &&
            (words[1].starts_with("INT") || words[1].starts_with("UINT") || words[1].starts_with("FLOAT"))) {
            names.push_back(words[0]);
        }
    }
    // Guards the search itself: if the help text changed its layout, the list could come out empty
    // and the loop below would pass without testing anything.
    EXPECT_THAT(names, testing::IsSupersetOf({"--tick-rate", "--nerivo-simulate-loss", "--nerivo-simulate-reorder",
                                              "--nerivo-max-retries"}));
    folder.Write("nan.ini", "nerivo-simulate-loss = nan\n");
    EXPECT_THAT(std::get<EarlyExit>(Parse("--config DIR/nan.ini")).text,
                HasSubstr("nan.ini: line 1: nerivo-simulate-loss: nan is not a number"));
    for (const std::string& name : names) {
        for (const std::string_view value : {"nan", "NaN", "inf", "-inf", "infinity"}) {
            // Whole-number and fractional options alike must refuse all five spellings, which
            // differ in case, sign and length.
            const auto result = Parse(fmt::format("{} {}", name, value));
            ASSERT_TRUE(std::holds_alternative<EarlyExit>(result)) << name << " " << value;
            const EarlyExit& exit = std::get<EarlyExit>(result);
            EXPECT_NE(exit.code, 0) << name << " " << value;
            EXPECT_THAT(exit.text, HasSubstr(name));
            EXPECT_THAT(exit.text, Not(HasSubstr("\n")));
            // One line that an operator reads at a glance, not a range as wide as a double can hold.
            EXPECT_LT(exit.text.size(), name.size() + 80) << exit.text;
        }
    }
    // What the option read as a number before is still taken, from the command line and the config file alike.
    const std::pair<std::string_view, double> shares[] = {{"0", 0},      {"1", 1},      {"+0.5", 0.5},
                                                          {".25", 0.25}, {"1e-1", 0.1}, {"0x1p-2", 0.25}};
    // Each text goes through both ways in at once: the loss on the command line and the reordering
    // in the file. Signs, a missing leading zero, exponents and hexadecimal fractions count:
    // 0x1p-2 is 1 * 2^-2 = 0.25.
    for (const auto& [text, share] : shares) {
        folder.Write("share.ini", fmt::format("nerivo-simulate-reorder = {}\n", text));
        const auto result = Parse(fmt::format("--nerivo-simulate-loss {} --config DIR/share.ini", text));
        // The text after the assertion is evaluated only when it fails, which is when the variant
        // can hold an EarlyExit to read from.
        ASSERT_TRUE(std::holds_alternative<LaunchOptions>(result)) << text << ": " << std::get<EarlyExit>(result).text;
        const nerivo::LatencySimulatorConfig& line = std::get<LaunchOptions>(result).nerivo.LatencySimulator;
        EXPECT_EQ(line.PacketLossChance, share) << text;
        EXPECT_EQ(line.ReorderChance, share) << text;
    }
}

} // namespace
} // namespace pimlet
