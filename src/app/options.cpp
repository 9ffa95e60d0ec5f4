#include "app/options.h"

#include <fmt/core.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

#include "app/version.h"
#include "engine/net/net_address.h"
#include "engine/storage/files.h"

namespace pimlet {
namespace {

constexpr int BAD_USAGE = 2;
constexpr std::string_view PASSWORD_OPTION = "--admin-password";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string CheckAddress(const std::string& text) {
    const auto address = NetAddress::Parse(text);
    if (!address) return fmt::format("'{}' is not [udp|nerivo|ws://]HOST[:PORT]", text);
    const bool known = address->scheme == "udp" || address->scheme == "nerivo" || address->scheme == "ws";
    return known ? "" : fmt::format("'{}' is no transport: use udp, nerivo or ws", address->scheme);
}

// The web addresses may be empty, as their group's heading says.
constexpr std::string_view LINKS_GROUP = "Web addresses, usually in the config file. Each is left out when empty";

// Whatever the library would take silently but the operator can only have meant otherwise.
class ConfigWithValues final : public CLI::ConfigTOML {
public:
    explicit ConfigWithValues(const CLI::App& parser) : m_parser(parser) {
        // The library would end a value at any '#', even one inside quotes, and so cut a password short. Comments are
        // taken off here instead, and no line holds this character.
        comment('\n');
    }

    // Where the file gave an option, as the file names it.
    struct Place {
        int line;
        std::string name;
        std::string value;
    };

    // A repeated option's mistake is on the line whose value holds what the problem quotes.
    std::optional<Place> PlaceOf(const CLI::Option* option, std::string_view problem) const {
        const auto places = m_lines.find(option);
        if (places == m_lines.end()) return std::nullopt;
        const size_t open = problem.find('\''), close = problem.find('\'', open + 1);
        if (close != std::string_view::npos) {
            const std::string_view quoted = problem.substr(open + 1, close - open - 1);
            for (const Place& place : places->second) {
                if (place.value.find(quoted) != std::string::npos) return place;
            }
        }
        return places->second.front();
    }

    std::vector<CLI::ConfigItem> from_config(std::istream& input) const override {
        m_lines.clear();
        std::stringstream text;
        text << input.rdbuf();
        std::stringstream withoutComments;
        std::map<std::string, int> firstLines;
        bool inList = false;
        int number = 0;
        for (std::string line; std::getline(text, line);) {
            ++number;
            const std::string content = CLI::detail::trim_copy(std::string(WithoutComment(line)));
            withoutComments << content << '\n';
            // The lines of a list that goes on over several lines hold its values.
            if (std::exchange(inList, inList && !content.ends_with(']')) || content.empty()) continue;
            const auto refuse = [&](const std::string& problem) {
                throw CLI::ConfigError(fmt::format("line {}: {}", number, problem));
            };
            if (content.front() == '[')
                refuse(fmt::format("{}: the file has no sections, only name = value lines", content));

            const size_t equals = content.find('=');
            const std::string name = CLI::detail::trim_copy(content.substr(0, equals));
            const std::string value =
                equals == std::string::npos ? "" : CLI::detail::trim_copy(content.substr(equals + 1));
            inList = value.starts_with('[') && !value.ends_with(']');
            const CLI::Option* option = m_parser.get_option_no_throw("--" + name);
            if (!option || !option->get_configurable()) refuse(fmt::format("'{}' is no option", name));
            m_lines[option].push_back({number, name, value});

            // The library reads a bare name as "true". That suits a flag, but for anything else it would make a
            // forgotten value the administrator password, the save folder or a web address, and so would an empty one.
            const bool bare = equals == std::string::npos && option->get_expected_min() > 0;
            const bool empty = equals != std::string::npos && IsEmpty(value) && option->get_group() != LINKS_GROUP;
            if (bare || empty) refuse(fmt::format("{} has no value", name));
            // The library would split it into several values, and then refuse it without saying where.
            const bool quoted = value.starts_with('"') || value.starts_with('\'') || value.starts_with('[');
            if (option->get_items_expected_max() <= 1 && !quoted && value.find_first_of(" ,") != std::string::npos) {
                refuse(fmt::format("{} takes one value: put a value with spaces or commas in quotes", name));
            }
            const auto [first, added] = firstLines.emplace(name, number);
            if (!added && option->get_items_expected_max() <= 1) {
                refuse(fmt::format("{} is given twice, first on line {}", name, first->second));
            }
        }
        return CLI::ConfigTOML::from_config(withoutComments);
    }

private:
    // What comes before a '#' that is not inside quotes.
    static std::string_view WithoutComment(std::string_view line) {
        char quote = 0;
        for (size_t at = 0; at < line.size(); ++at) {
            const char c = line[at];
            if (quote == '"' && c == '\\') {
                ++at; // an escaped character, which may be a quote
            } else if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '#') {
                return line.substr(0, at);
            }
        }
        return line;
    }

    static bool IsEmpty(std::string_view value) {
        return value.empty() || value == "\"\"" || value == "''" || value == "[]";
    }

    const CLI::App& m_parser;
    mutable std::map<const CLI::Option*, std::vector<Place>> m_lines;
};

bool IsWholeNumberText(std::string_view text) {
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) text.remove_prefix(2);
    return !text.empty() &&
           std::ranges::all_of(text, [hex](unsigned char c) { return hex ? std::isxdigit(c) : std::isdigit(c); });
}

// Whatever the locale.
bool IsNumberText(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && !std::isnan(value);
}

// Read as the option itself reads it, so that "0x5" is 5 and "+100" is 100, and not passed over as 0. Says what is
// wrong with any other text.
template <class T>
std::variant<T, std::string> ReadWhole(const std::string& text, const std::string& range) {
    T value{};
    if (CLI::detail::lexical_cast(text, value)) return value;
    if (IsWholeNumberText(text)) return fmt::format("{} is out of range: {}", text, range);
    if (IsNumberText(text)) return fmt::format("{} is not a whole number", text);
    return fmt::format("{} is not a number", text);
}

// A whole number from one bound to the other, both included.
template <class T>
CLI::Validator Whole(T minimum, T maximum) {
    const std::string range = fmt::format("{} to {}", minimum, maximum);
    return {[=](const std::string& text) {
                const auto read = ReadWhole<T>(text, range);
                if (const auto* problem = std::get_if<std::string>(&read)) return *problem;
                const T value = std::get<T>(read);
                return value >= minimum && value <= maximum ? std::string()
                                                            : fmt::format("{} is out of range: {}", text, range);
            },
            range};
}

template <class T>
CLI::Validator Whole() {
    return Whole(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

// One of a few words, in any case, each of which the option reads as the text that it stands for.
CLI::Validator OneOf(std::map<std::string, std::string> choices) {
    std::string names, alternatives;
    for (const auto& [name, meaning] : choices) {
        names += (names.empty() ? "" : ", ") + name;
        alternatives += (alternatives.empty() ? "" : "|") + name;
    }
    return {[choices, names](std::string& text) {
                const auto chosen = choices.find(CLI::detail::to_lower(text));
                if (chosen == choices.end()) return fmt::format("{} is not one of: {}", text, names);
                text = chosen->second;
                return std::string();
            },
            alternatives};
}

template <class Enum>
CLI::Validator OneOf(const std::map<std::string, Enum>& choices) {
    std::map<std::string, std::string> numbers;
    for (const auto& [name, value] : choices) numbers.emplace(name, std::to_string(static_cast<int>(value)));
    return OneOf(std::move(numbers));
}

// For a setting where 0 turns something off, and a small number would be taken as a larger one or do harm. The text is
// read as the option reads it, or "+100" and "0x5" would pass for 0 and then set 100 and 5.
CLI::Validator ZeroOrAtLeast(uint32_t minimum) {
    const std::string range = fmt::format("0, or {} or more", minimum);
    return {[minimum, range](const std::string& text) {
                const auto read = ReadWhole<uint32_t>(text, range);
                if (const auto* problem = std::get_if<std::string>(&read)) return *problem;
                const uint32_t value = std::get<uint32_t>(read);
                return value == 0 || value >= minimum ? std::string()
                                                      : fmt::format("{} is out of range: {}", text, range);
            },
            fmt::format("0 or {}+", minimum)};
}

// A share from 0 to 1. CLI11's own range lets "nan" through, since no comparison with it is true. The text is read as
// the option itself reads it, so that every number it takes, such as "+0.5", is judged and none refused for its form.
CLI::Validator Share() {
    return {[](const std::string& text) {
                double value = 0;
                if (!CLI::detail::lexical_cast(text, value) || std::isnan(value)) {
                    return fmt::format("{} is not a number", text);
                }
                return value >= 0 && value <= 1 ? std::string() : fmt::format("{} is out of range: 0 to 1", text);
            },
            "0 to 1"};
}

// What an operator may tune of nerivo://. The connection time-out is the game's own, and not among them.
void DeclareTransport(CLI::App& parser, nerivo::NerivoConfig& config) {
    const std::string group = "The nerivo:// transport, usually in the config file";
    const auto add = [&](const std::string& name, auto& field, const std::string& text) {
        return parser.add_option("--nerivo-" + name, field, text)->group(group)->capture_default_str();
    };
    // A simulated line holds every datagram for its delay, so the delays stay short.
    const auto delay = Whole(0u, 10'000u);

    add("max-packet-size", config.MaximumPacketSize, "Longer datagrams are refused, and their sender banned")
        ->check(Whole(1u, 65'507u));
    add("mtu", config.MaximumTransmissionUnit, "The longest datagram sent, up to max-packet-size")
        ->check(Whole(576u, 65'507u));
    add("max-segments", config.MaximumSegments, "Chunks that one message may be split into; 0 splits nothing")
        ->check(Whole(0u, 255u));
    add("segment-assemblies", config.MaximumConcurrentSegmentAssembliesPerConnection,
        "Split messages that one peer may have half sent, each kept in memory")
        ->check(Whole(1u, 1024u));
    add("segment-timeout-ms", config.SegmentAssemblyTimeoutMilliseconds,
        "A split message not complete by then is dropped; 0 waits for ever")
        ->check(Whole(0u, 300'000u));
    const std::map<std::string, nerivo::UnreliableSegmentMode> segmentModes{
        {"off", nerivo::UnreliableSegmentMode::Disabled},
        {"unreliable", nerivo::UnreliableSegmentMode::SegmentUnreliable},
        {"reliable", nerivo::UnreliableSegmentMode::SegmentReliable}};
    add("long-unreliable", config.UnreliableSegmentMode,
        "A long unreliable message is refused (off), or split and sent unreliable or reliable")
        ->transform(OneOf(segmentModes))
        ->default_str("unreliable");
    // In the field's own type: a range of doubles would name its top as a number three hundred digits long.
    const auto bytes = Whole(0, std::numeric_limits<int32_t>::max());
    add("receive-buffer", config.SocketReceiveBufferBytes, "Bytes; 0 leaves the system's size")->check(bytes);
    add("send-buffer", config.SocketSendBufferBytes, "Bytes; 0 leaves the system's size")->check(bytes);
    add("telemetry", config.EnableTelemetry, "Counts the traffic, and logs the totals every minute")
        ->default_str("false");

    add("keep-alive-ms", config.Connection.KeepAliveIntervalMilliseconds,
        "Silence after which a keep-alive goes out, well within the connection's time-out")
        ->check(Whole(100u, 10'000u));
    add("resend-ms", config.Reliable.ResendMilliseconds, "The first wait for an acknowledgement, which then doubles")
        ->check(Whole(1u, 60'000u));
    add("max-retries", config.Reliable.MaximumRetries,
        "Resends before a message may be given up, once it is as old as the connection's time-out")
        ->check(Whole<uint32_t>());
    add("max-pending", config.Reliable.MaximumPending, "Unacknowledged reliable messages for one peer")
        ->check(Whole(1u, 32'768u));
    add("ack-interval-ms", config.Reliable.AckBatchIntervalMilliseconds,
        "Acknowledgements are gathered this long, from 20 to 1000; 0 sends each at once")
        ->check(Whole(0u, nerivo::ReliableConfig::MaximumAckBatchIntervalMilliseconds))
        ->check(ZeroOrAtLeast(nerivo::ReliableConfig::MinimumAckBatchIntervalMilliseconds));

    // A client with the usual settings sends up to 450 datagrams a second, of up to 1200 bytes: less would ban it.
    add("packets-per-second", config.Security.MaximumPacketsPerSecond,
        "Datagrams that one peer may send in a second before it is banned, 500 or more; 0 is no limit")
        ->check(ZeroOrAtLeast(500));
    add("bytes-per-second", config.Security.MaximumBytesPerSecond,
        "Bytes that one peer may send in a second before it is banned, 1 MB or more; 0 is no limit")
        ->check(ZeroOrAtLeast(1u << 20));
    // Every transport keeps to it, so the shorter name says so; the longer one stays for config files.
    parser
        .add_option("--connections-per-address,--nerivo-connections-per-address", config.MaximumConnectionsPerAddress,
                    "Connections that one IPv4 address or IPv6 /64 may hold or have pending, on every transport "
                    "together; 0 is no limit")
        ->check(Whole<uint32_t>())
        ->group(group)
        ->capture_default_str();
    add("ban-minutes", config.Security.BanMinutes, "How long a ban lasts; 0 lasts until the server stops")
        ->check(Whole<uint32_t>());

    const std::map<std::string, nerivo::NatTraversalMode> natModes{{"off", nerivo::NatTraversalMode::Disabled},
                                                                   {"full-cone", nerivo::NatTraversalMode::FullCone}};
    add("nat", config.NatTraversal.Mode, "full-cone: a client punches through its router, a server answers probes")
        ->transform(OneOf(natModes))
        ->default_str("off");
    add("nat-probes", config.NatTraversal.ProbeCount, "Probes in each attempt to punch through")
        ->check(Whole(1u, 100u));
    // A server answers each address once in an interval: a shorter one would let forged probes aim it at a victim.
    add("nat-interval-ms", config.NatTraversal.IntervalMilliseconds,
        "Between attempts, and between answers to one address")
        ->check(Whole(50u, 60'000u));
    add("nat-attempts", config.NatTraversal.MaximumAttempts, "Attempts before the join fails")->check(Whole(1u, 1000u));
    add("nat-direct-ms", config.NatTraversal.FullCone.DirectAttemptMilliseconds,
        "How long the first handshake gets before punching starts")
        ->check(Whole(0u, 60'000u));

    nerivo::LatencySimulatorConfig& line = config.LatencySimulator;
    add("simulate", line.IsEnabled, "Sends everything through a bad line of the following kind, for trying things")
        ->default_str("false");
    add("simulate-latency-ms", line.BaseLatencyMilliseconds, "Added to every datagram")->check(delay);
    add("simulate-jitter-ms", line.JitterMilliseconds, "Up to this much more, at random")->check(delay);
    add("simulate-loss", line.PacketLossChance, "The share of datagrams lost, 0 to 1")->check(Share());
    add("simulate-reorder", line.ReorderChance, "The share of datagrams delayed further, out of order, 0 to 1")
        ->check(Share());
    add("simulate-reorder-ms", line.OutOfOrderExtraDelayMilliseconds, "Up to this much further")->check(delay);
}

void Declare(CLI::App& parser, LaunchOptions& options, std::string& platform) {
    parser.set_version_flag("--version", fmt::format("Pimlet Town {}", GAME_VERSION));
    parser.set_config("--config", "", "A file of options, one 'name = value' to a line")->type_name("FILE");
    parser.config_formatter(std::make_shared<ConfigWithValues>(parser));
    parser.allow_config_extras(CLI::config_extras_mode::error);

    auto* connect = parser.add_option("--connect", options.connect, "Join this server. T is udp, nerivo or ws");
    connect->type_name("[T://]HOST[:PORT]")->check(CheckAddress);
    parser.add_flag("--server", options.server, "Run the dedicated server")->excludes(connect);
    parser.add_option("--listen", options.listen, "Where the server listens; repeatable")
        ->type_name("[T://]ADDR:PORT")
        ->check(CheckAddress)
        ->capture_default_str();
    parser.add_option("--data-dir", options.dataDir, "The save folder")->type_name("DIR");
    parser.add_option("--console-socket", options.consoleSocket, "The server's administration console")
        ->type_name("PATH")
        ->capture_default_str();
    parser.add_option("--tick-rate", options.tickRate, "Network ticks a second")
        ->check(Whole(1, 240))
        ->capture_default_str();
    parser
        .add_flag(
            "--check-town", options.checkTown,
            "Load every scene, template and catalogue of the town, as a restart does first, and exit: 0 when it loads")
        ->configurable(false);
    parser.add_option("--platform", platform, "mobile shows the touch controls, with the mouse as a finger")
        ->transform(OneOf({{"desktop", "desktop"}, {"mobile", "mobile"}}));

    const std::string links(LINKS_GROUP);
    parser.add_option("--manifest-url", options.links.manifest, "The update manifest")->group(links);
    parser.add_option("--download-url", options.links.download, "Where to get the latest version")->group(links);
    parser.add_option("--map-url", options.links.map, "The map that the town's sign opens")->group(links);
    parser.add_option("--social-url", options.links.social, "A link for the main menu; repeatable")->group(links);

    DeclareTransport(parser, options.nerivo);

    parser.add_option(std::string(PASSWORD_OPTION), options.adminPassword)->group("");
    parser.footer("The administrator password comes from PIMLET_ADMIN_PASSWORD, or admin-password in the config file.");
}

std::filesystem::path DefaultDataDir(bool server) {
    std::filesystem::path base = Environment("XDG_DATA_HOME");
    if (base.empty()) base = std::filesystem::path(Environment("HOME")) / ".local/share";
    return base / (server ? "pimlet-server" : "pimlet");
}

// Empty when the folder is there and can be read. One that cannot be written is no reason to stop: the game then plays
// without saving, and says so.
std::string PrepareDataDir(const std::filesystem::path& dir) {
    try {
        CreateFolders(dir);
    } catch (const StorageError& error) {
        return error.what();
    }
    return access(dir.c_str(), R_OK | X_OK) == 0 ? "" : fmt::format("{}: {}", dir.string(), std::strerror(errno));
}

// The config file's empty values are refused as it is read.
std::string CheckForEmptyValues(const CLI::App& parser) {
    for (const CLI::Option* option : parser.get_options()) {
        if (option->get_group() != LINKS_GROUP && std::ranges::any_of(option->results(), &std::string::empty))
            return fmt::format("{} has no value", option->get_name());
    }
    return "";
}

// A side that sends datagrams longer than it takes would refuse those of a peer that has the same settings.
std::string CheckTransport(const nerivo::NerivoConfig& config) {
    if (config.MaximumTransmissionUnit <= config.MaximumPacketSize) return "";
    return fmt::format("--nerivo-mtu {} is more than --nerivo-max-packet-size {}", config.MaximumTransmissionUnit,
                       config.MaximumPacketSize);
}

} // namespace

int EarlyExit::Report() const {
    fmt::print(code == 0 ? stdout : stderr, "{}{}\n", code == 0 ? "" : "pimlet: ", text);
    return code;
}

std::variant<LaunchOptions, EarlyExit> ParseOptions(std::vector<std::string> arguments) {
    // Every user of the machine can read a command line.
    if (std::ranges::any_of(arguments, [](const auto& argument) { return argument.starts_with(PASSWORD_OPTION); })) {
        return EarlyExit{BAD_USAGE, "give the password in PIMLET_ADMIN_PASSWORD or the config file, not as an option"};
    }

    LaunchOptions options;
    options.commandLine = arguments;
    std::string platform;
    CLI::App parser("Pimlet Town. Without options it is an offline game.", "pimlet");
    Declare(parser, options, platform);
    const auto config = std::static_pointer_cast<ConfigWithValues>(parser.get_config_formatter());
    const auto file = [&parser] { return parser.get_config_ptr()->as<std::string>(); };
    // A value from the config file is judged after the whole file has been read: its line is found again by the
    // option that the library names at the start of its message, and one given on the command line has won.
    const auto inConfigFile = [&](const std::string& problem) {
        for (const CLI::Option* option : parser.get_options()) {
            const std::string name = option->get_name();
            const auto place = config->PlaceOf(option, problem);
            if (!place || (!problem.starts_with(name + ":") && !problem.starts_with(name + " "))) continue;
            if (std::ranges::any_of(options.commandLine, [&](const std::string& word) {
                    return std::ranges::any_of(option->get_lnames(), [&](const std::string& longName) {
                        return word == "--" + longName || word.starts_with("--" + longName + "=");
                    });
                })) {
                continue;
            }
            std::string_view rest(problem);
            rest.remove_prefix(name.size());
            return fmt::format("{}: line {}: {}{}", file(), place->line, place->name, rest);
        }
        return problem;
    };
    // The library's words for a value that it cannot read give no reason. Every number has a check of its own, which
    // says what is wrong, so this is a switch.
    const auto reworded = [&parser](std::string problem) {
        constexpr std::string_view UNREADABLE = "Could not convert: ";
        const size_t equals = problem.find(" = ");
        if (!problem.starts_with(UNREADABLE) || equals == std::string::npos) return problem;
        const std::string name = problem.substr(UNREADABLE.size(), equals - UNREADABLE.size());
        const CLI::Option* option = parser.get_option_no_throw(name);
        const bool isSwitch = option && (option->get_expected_min() == 0 || option->get_type_name() == "BOOLEAN");
        return fmt::format("{}: {} {}", name, problem.substr(equals + 3),
                           isSwitch ? "is not true or false" : "cannot be read");
    };
    try {
        std::ranges::reverse(arguments);
        parser.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        return EarlyExit{0, parser.help()};
    } catch (const CLI::ConfigError& error) {
        // The library calls every config file INI, and a name that it does not know a failure to parse.
        constexpr std::string_view UNKNOWN = "INI was not able to parse ";
        const std::string_view text = error.what();
        return EarlyExit{BAD_USAGE, text.starts_with(UNKNOWN)
                                        ? fmt::format("{}: '{}' is no option", file(), text.substr(UNKNOWN.size()))
                                        : fmt::format("{}: {}", file(), text)};
    } catch (const CLI::ParseError& error) {
        return EarlyExit{error.get_exit_code() == 0 ? 0 : BAD_USAGE, inConfigFile(reworded(error.what()))};
    }

    for (const std::string& problem : {CheckForEmptyValues(parser), CheckTransport(options.nerivo)}) {
        if (!problem.empty()) return EarlyExit{BAD_USAGE, inConfigFile(problem)};
    }
    options.mobile = platform == "mobile";
    if (auto password = Environment("PIMLET_ADMIN_PASSWORD"); !password.empty()) options.adminPassword = password;
    options.dataDir =
        std::filesystem::absolute(options.dataDir.empty() ? DefaultDataDir(options.server) : options.dataDir);
    if (const std::string problem = PrepareDataDir(options.dataDir); !problem.empty()) {
        return EarlyExit{BAD_USAGE, inConfigFile(fmt::format("--data-dir: cannot use the save folder {}", problem))};
    }
    return options;
}

} // namespace pimlet
