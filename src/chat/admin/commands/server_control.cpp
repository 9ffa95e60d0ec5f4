/*
 * Stops or restarts the server, at once or after a countdown, and sets the oldest client versions
 * it accepts. A restart passes through up to three states, driven by Update: scheduled, being
 * checked, and shutting down. The check runs the program file as a trial before any player is sent
 * away, and only its success leads to BeginShutdown. DoQuit then leaves the tick rate in
 * process-wide storage, where RequestedRestart finds it. A quit or a signal takes precedence over
 * a restart that is still waiting or being checked.
 */
#include "chat/admin/commands/server_control.h"

#include "chat/admin/player_lookup.h"
#include "chat/chat_manager.h"
#include "core/connection/disconnect_notice.h"
#include "core/connection/game_version_authenticator.h"
#include "core/launch_options.h"
#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/base/program_file.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

constexpr int CONSOLE_REQUESTER = NO_CLIENT;
constexpr std::string_view RESTART_USAGE = "Usage: restart [tickrate] [in <minutes>] | restart cancel";
constexpr const char* ALREADY_IN_PROGRESS = "A shutdown/restart is already in progress.";
constexpr const char* RESTART_CANCELLED = "The scheduled server restart has been cancelled.";
constexpr const char* RESTART_OVERTAKEN = "The restart is called off: the server stops instead.";

// Written by DoQuit only. Empty means a plain stop; a value means a restart with that tick rate.
ProcessWide<std::optional<int>> s_restartTickRate;

void BroadcastRestartWarning(double secondsLeft) {
    BroadcastAnnouncement(
        fmt::format("The server will restart in {}. You can reconnect right after.", FormatDuration(secondsLeft)));
}

int CurrentTickRate() {
    return NetworkManager::Instance() ? NetworkManager::Instance()->Time().TickRate() : 0;
}

} // namespace

std::optional<int> ServerControl::RequestedRestart() {
    return *s_restartTickRate;
}

// Drops a half-confirmed command with its client, so that another client given the same id later
// could not complete it.
void ServerControl::Forget(const Connection& connection) {
    m_pendingConfirmations.erase(connection.ClientId());
}

// Never negative: a restart that is overdue gives 0, and so does having none. Callers that must
// tell these apart test m_scheduledRestart first.
double ServerControl::ScheduledRestartRemaining() const {
    return m_scheduledRestart ? std::max(0.0, m_scheduledRestart->at - Clock::RealTime()) : 0;
}

// Returns true only when the same requester repeats the same command within the window. The first
// call stores it and warns. A different command in between replaces the stored one, so 'quit',
// 'restart', 'quit' confirms nothing.
bool ServerControl::ConfirmDangerousCommand(const std::string& command, const CommandCall& call) {
    const int requester = call.requester ? call.requester->ClientId() : CONSOLE_REQUESTER;
    const double now = Clock::RealTime();
    // Extracting removes the stored request whether or not it matches, so one confirmation cannot
    // be used twice and an expired one does not linger.
    const auto earlier = m_pendingConfirmations.extract(requester);
    if (earlier && earlier.mapped().command == command && now - earlier.mapped().time <= CONFIRM_WINDOW) return true;

    m_pendingConfirmations[requester] = {command, now};
    call.Reply("WARNING: this disconnects all {} connected player(s). Type '{}{}' again within {:.0f} s to confirm.",
               ConnectedClientCount(), call.Prefix(), command, CONFIRM_WINDOW);
    return false;
}

void ServerControl::CmdQuit(const CommandCall& call) {
    // Only a running shutdown blocks a quit. A restart that is scheduled or being checked does
    // not, since BeginShutdown overrides it.
    if (m_shutdown) return call.reply(ALREADY_IN_PROGRESS);
    if (!ConfirmDangerousCommand("quit", call)) return;
    call.Reply("Server shutting down...");
    Log::Info("[CMD] Shutdown requested via admin console.");
    BeginShutdown(QUIT_DELAY, std::nullopt);
}

// Asks for no confirmation. If a shutdown is already running, it can only be brought forward,
// never put off, and it loses its restart. BeginShutdown is not called a second time, so the
// players are not told twice.
void ServerControl::StopOnSignal(std::string_view signalName) {
    Log::Info("[CMD] Shutdown requested by {}.", signalName);
    const double soon = Clock::Time() + RESTART_DELAY;
    if (!m_shutdown) return BeginShutdown(RESTART_DELAY, std::nullopt);
    m_shutdown->at = std::min(m_shutdown->at, soon);
    m_shutdown->restartTickRate.reset();
}

void ServerControl::CmdRestart(const CommandCall& call) {
    if (call.Lower(0) == "cancel") return CancelScheduledRestart(call);
    if (m_shutdown || m_restartCheck) return call.reply(ALREADY_IN_PROGRESS);
    if (m_scheduledRestart) {
        return call.Reply("A restart is already scheduled in {}. Use 'restart cancel' first.",
                          FormatDuration(ScheduledRestartRemaining()));
    }

    // The rate is optional, so the first word decides: 'in' starts a delay, and anything else must
    // be a tick rate.
    const bool namesRate = !call.args.empty() && call.Lower(0) != "in";
    const auto tickRate = namesRate ? call.Integer(0, MIN_RESTART_TICK_RATE, MAX_RESTART_TICK_RATE) : CurrentTickRate();
    if (!tickRate) {
        return call.Reply("{} — tick rate must be {}-{}", RESTART_USAGE, MIN_RESTART_TICK_RATE, MAX_RESTART_TICK_RATE);
    }
    const std::string command = namesRate ? fmt::format("restart {}", *tickRate) : "restart";
    // Index of the first word after the rate. 'restart in 5' gives 0, so the minutes are argument
    // 1 of 2; 'restart 20 in 0.5' gives 1, so they are argument 2 of 3.
    const size_t next = namesRate ? 1 : 0;
    if (call.args.size() == next) return RestartAtOnce(command, *tickRate, call);

    const auto minutes = call.Number(next + 1, MIN_RESTART_DELAY_MINUTES, MAX_RESTART_DELAY_MINUTES);
    if (call.args.size() != next + 2 || call.Lower(next) != "in" || !minutes) {
        return call.Reply("{} — delay from 0.1 to {:.0f} minutes (e.g. 'restart in 5', 'restart 20 in 0.5')",
                          RESTART_USAGE, MAX_RESTART_DELAY_MINUTES);
    }
    // The delay enters the confirmation as it was typed, so 'restart in 5' is not confirmed by
    // 'restart in 5.0'.
    if (!ConfirmDangerousCommand(command + " in " + call.args.back(), call)) return;
    // Minutes become seconds here: 0.5 is scheduled as 30.
    ScheduleRestart(*tickRate, *minutes * SECONDS_PER_MINUTE);
    call.Reply(
        "OK: restart with tick rate {} Hz scheduled in {}. Players get countdown warnings in the chat. "
        "'restart cancel' to cancel.",
        *tickRate, FormatDuration(ScheduledRestartRemaining()));
}

void ServerControl::RestartAtOnce(const std::string& command, int tickRate, const CommandCall& call) {
    if (!LaunchOptions::Current().server) {
        return call.Reply(
            "ERROR: restart only works on the dedicated server build. Use 'quit'. ('restart in N' runs its countdown "
            "here, for testing.)");
    }
    if (!ConfirmDangerousCommand(command, call)) return;
    // The reply goes along because the outcome is known only in a later frame. An error returned
    // here is one that was found before the check began.
    if (const auto error = TryRestartNow(tickRate, call.reply)) RefuseRestart(*error, call.reply);
}

void ServerControl::ScheduleRestart(int tickRate, double delay) {
    // The players hear of it at once, so a warning within a second of that would only repeat it.
    const auto skipped = std::ranges::count_if(RESTART_WARNINGS, [&](double warning) { return warning >= delay - 1; });
    // The number skipped is used as the index of the next warning, which relies on
    // RESTART_WARNINGS running from longest to shortest. With warnings at 300, 60 and 10 seconds,
    // for example, a delay of 60 skips the first two and starts at index 2.
    m_scheduledRestart = {Clock::RealTime() + delay, tickRate, static_cast<size_t>(skipped)};
    BroadcastRestartWarning(delay);
    Log::Info("[CMD] Restart scheduled in {} (tick rate {}).", FormatDuration(delay), tickRate);
}

void ServerControl::CancelScheduledRestart(const CommandCall& call) {
    // One that has fallen due may still be called off while its program has yet to answer.
    const bool dueAndChecked = m_restartCheck && !m_restartCheck->reply;
    // The exchange clears the schedule and tells whether there was one. A check started by a
    // direct 'restart' carries a reply and is not cancelled here.
    if (!std::exchange(m_scheduledRestart, std::nullopt) && !dueAndChecked)
        return call.Reply("No restart is scheduled.");
    m_restartCheck.reset();
    BroadcastAnnouncement(RESTART_CANCELLED);
    call.Reply("OK: scheduled restart cancelled.");
    Log::Info("[CMD] Scheduled restart cancelled.");
}

// Does one step per call. A check and a shutdown never exist together: BeginShutdown drops the
// check, and no new one starts during a shutdown. A schedule may outlast the start of a shutdown,
// but is then no longer looked at.
void ServerControl::Update() {
    if (m_restartCheck) return UpdateRestartCheck();
    if (!m_shutdown) return UpdateScheduledRestart();
    if (Clock::Time() >= m_shutdown->at) DoQuit();
}

void ServerControl::UpdateScheduledRestart() {
    if (!m_scheduledRestart) return;
    const double remaining = ScheduledRestartRemaining();
    if (remaining > 0) {
        size_t& next = m_scheduledRestart->nextWarning;
        // At most one warning goes out per call. After a long frame, those that were missed follow
        // one by one in the next calls.
        if (next < RESTART_WARNINGS.size() && remaining <= RESTART_WARNINGS[next]) {
            BroadcastRestartWarning(RESTART_WARNINGS[next++]);
        }
    } else if (const auto error = TryRestartNow(std::exchange(m_scheduledRestart, std::nullopt)->tickRate, {})) {
        RefuseRestart(*error, {});
    }
}

// Begins with the plain program file; UpdateRestartCheck later replaces this run with the one that
// loads the town. An empty reply means that nobody in particular waits for the answer.
ServerControl::RestartCheck::RestartCheck(int tickRate, CommandCall::Replier reply)
    : program(std::in_place, ProgramFile::Path()), tickRate(tickRate), reply(std::move(reply)) {}

// An empty result means that the check has begun, not that the restart is certain.
// UpdateRestartCheck decides that.
std::optional<std::string> ServerControl::TryRestartNow(int tickRate, CommandCall::Replier reply) {
    if (!LaunchOptions::Current().server) {
        return "ERROR: restart only works on the dedicated server build (Editor: countdown test only, nothing "
               "restarted).";
    }
    // Before anybody is sent away: a build in progress or a moved folder leaves nothing that could start. The outcome
    // is known in a later frame, and so after any other line that came with this one.
    m_restartCheck.emplace(tickRate, std::move(reply));
    return std::nullopt;
}

// Polls the trial run in two stages. If the first ends without a problem, the second starts with
// the restart's own arguments; if that one succeeds too, the shutdown begins. A problem in either
// stage ends the check, and the server runs on.
void ServerControl::UpdateRestartCheck() {
    RestartCheck& check = *m_restartCheck;
    if (!check.program->Poll()) return;
    const std::optional<std::string> problem = check.program->Problem();
    // After the first stage the exchange returns false and sets the flag, so the second is
    // launched. After the second it returns true and control falls through. With a problem the
    // exchange is not reached, so the flag still tells which stage failed.
    if (!problem && !std::exchange(check.startsAlready, true)) {
        // A pull changes the content before the build has run, and the program reads it only as it starts. It is
        // started as the restart will start it.
        std::vector<std::string> arguments = RestartCommandLine(LaunchOptions::Current().commandLine, check.tickRate);
        arguments.emplace_back("--check-town");
        check.program.emplace(ProgramFile::Path(), TOWN_CHECK_PATIENCE, std::move(arguments));
        return;
    }
    // Everything needed later is taken out before the reset, because check refers into
    // m_restartCheck. The reset must come before BeginShutdown, which would otherwise report this
    // very restart as called off.
    const bool starts = check.startsAlready;
    const int tickRate = check.tickRate;
    const CommandCall::Replier reply = std::move(check.reply);
    m_restartCheck.reset();
    if (problem) {
        return RefuseRestart(
            fmt::format("ERROR: cannot restart, {} {} ({}). The server runs on.", ProgramFile::Path().string(),
                        starts ? "cannot load the town" : "does not start", *problem),
            reply);
    }
    Log::Info("[CMD] Restarting with tick rate {} Hz.", tickRate);
    if (reply) reply(fmt::format("Server restarting with tick rate {} Hz...", tickRate));
    BeginShutdown(RESTART_DELAY, tickRate);
}

// An operator who asked hears why; the players heard of a scheduled one, and hear that it is off.
void ServerControl::RefuseRestart(const std::string& why, const CommandCall::Replier& reply) {
    if (reply) {
        Log::Error("[CMD] Restart failed: {}", why);
        return reply(why);
    }
    Log::Error("[CMD] Scheduled restart failed: {}", why);
    BroadcastAnnouncement(RESTART_CANCELLED);
}

// Starts the countdown to DoQuit and tells the players, but stops nothing itself; Update quits
// once the delay is over. A check still pending here belongs to a restart that a quit or signal
// has overtaken, so its requester is told and it is dropped.
void ServerControl::BeginShutdown(double delay, std::optional<int> restartTickRate) {
    if (m_restartCheck) {
        Log::Info("[CMD] Restart with tick rate {} Hz called off: the server stops instead.", m_restartCheck->tickRate);
        if (m_restartCheck->reply) m_restartCheck->reply(RESTART_OVERTAKEN);
        m_restartCheck.reset();
    }
    m_shutdown = {Clock::Time() + delay, restartTickRate};
    if (ChatManager* chat = ChatManager::Instance()) {
        chat->RpcClient_SendLocalizedSystemMessage(std::string(ChatManager::RESTART_NOW_KEY));
    }
    DisconnectNotice::SendToAll(DisconnectReason::ServerRestarting);
}

// A restart is an ordinary quit, with all its saving, after which the program starts itself again.
void ServerControl::DoQuit() const {
    *s_restartTickRate = m_shutdown->restartTickRate;
    // Comes after the tick rate is stored, so the value is in place before the program begins to
    // close.
    Application::Quit();
}

void ServerControl::CmdMinVersion(const CommandCall& call) {
    GameVersionAuthenticator* versions = GameVersionAuthenticator::Find();
    if (!versions) return call.Reply("ERROR: no version authenticator on this server.");
    const auto warning = call.args.size() > 1 ? std::optional(call.args[1]) : std::nullopt;
    // No client could be new enough: every one would be refused, or told of an update that does not exist.
    for (size_t i = 0; i < std::min<size_t>(call.args.size(), 2); ++i) {
        // Text that is not a strict version is passed over here and left to TrySetMinVersions
        // below. A version equal to the server's own is allowed.
        if (!GameVersion::IsStrict(call.args[i]) || GameVersion::Parse(call.args[i]) <= GameVersion::Current())
            continue;
        return call.Reply("ERROR: {} is newer than this server ({}), so every client would be {}.",
                          GameVersion::Parse(call.args[i]).ToString(), GameVersion::Current().ToString(),
                          i == 0 ? "refused" : "asked to update");
    }
    // The order matters: with too many arguments nothing is set, and without any the call is
    // skipped, so a bare 'minversion' only reports the current limits.
    if (call.args.size() > 2 || (!call.args.empty() && !versions->TrySetMinVersions(call.args[0], warning))) {
        return call.Reply(
            "Usage: minversion [min] [warning] — versions as major.minor.patch, e.g. 'minversion 4.0.3' or 'minversion "
            "4.0.0 4.0.3'");
    }
    call.Reply("{}Clients older than {} are refused (update required), older than {} are asked to update.",
               call.args.empty() ? "" : "OK: ", versions->MinVersion().ToString(),
               versions->MinVersionWarning().ToString());
}

} // namespace pimlet
