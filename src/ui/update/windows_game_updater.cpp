/*
 * Fetches the deployment's manifest and compares its version with the running one. A request waits
 * in a process-wide list until the frame loop's call to DeliverAnswers finds its result, reads it
 * and calls back. CheckForUpdate builds on CheckLatest and adds a flag that lets one check run at
 * a time.
 */
#include "ui/update/windows_game_updater.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "core/connection/game_version.h"
#include "core/launch_options.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"
#include "engine/storage/json.h"
#include "engine/web/web_request.h"

namespace pimlet {
namespace {

using LatestVersion = WindowsGameUpdater::LatestVersion;

struct Fetch {
    std::unique_ptr<WebRequest> request;
    WindowsGameUpdater::Fetched done;
};

struct Updater {
    std::list<Fetch> fetches;
    bool checking = false;
};

ProcessWide<Updater> s_updater;

int64_t TicksSinceYearOne(DateTime time) {
    constexpr int64_t TICKS_PER_SECOND = 10'000'000, SECONDS_BEFORE_1970 = 62'135'596'800;
    // Counts in ticks of 100 nanoseconds: 1.5 seconds after the start of 1970 adds 15,000,000 to
    // the base.
    return SECONDS_BEFORE_1970 * TICKS_PER_SECOND + std::llround(time.seconds * TICKS_PER_SECOND);
}

// A version that cannot be read must not pass for 0.0.0, which would tell the player that all is up to date.
std::optional<LatestVersion> ReadManifest(const std::string& text) {
    try {
        const auto latest = ParseJson(text).To<LatestVersion>();
        // Only the part before a suffix is judged, while the version is returned whole. With no
        // separator, find_first_of gives npos and substr keeps all of it.
        const std::string number =
            latest.version.substr(0, latest.version.find_first_of(GameVersion::SUFFIX_SEPARATORS));
        return GameVersion::IsStrict(number) ? std::optional(latest) : std::nullopt;
    } catch (const StorageError&) {
        return std::nullopt;
    }
}

} // namespace

void WindowsGameUpdater::LatestVersion::Store(StoredFields& fields) {
    fields("version", version)("size", size);
}

const std::string& WindowsGameUpdater::LatestJsonUrl() {
    return LaunchOptions::Current().links.manifest;
}

bool WindowsGameUpdater::IsChecking() {
    return s_updater->checking;
}

bool WindowsGameUpdater::CheckForUpdate(Checked done) {
    // Sets the flag and reads its old value in one step. A caller that gets false is never called
    // back.
    if (std::exchange(s_updater->checking, true)) return false;
    CheckLatest([done = std::move(done)](const std::optional<LatestVersion>& latest, const std::string& error) {
        // Cleared before the callback runs, so that the callback may start the next check.
        s_updater->checking = false;
        if (!latest) return done(CheckResult::Failed, latest, error);
        const bool newer = GameVersion::Parse(latest->version) > GameVersion::Current();
        done(newer ? CheckResult::UpdateAvailable : CheckResult::UpToDate, latest, error);
    });
    return true;
}

void WindowsGameUpdater::CheckLatest(Fetched done) {
    // The time makes each address new, so that no cache answers.
    const std::string address = fmt::format("{}?t={}", LatestJsonUrl(), TicksSinceYearOne(Clock::UtcNow()));
    s_updater->fetches.push_back({std::make_unique<WebRequest>(address, CHECK_TIMEOUT_SECONDS), std::move(done)});
}

void WindowsGameUpdater::DeliverAnswers() {
    auto& fetches = s_updater->fetches;
    const auto finished =
        std::ranges::find_if(fetches, [](const Fetch& fetch) { return fetch.request->Result() != nullptr; });
    if (finished == fetches.end()) return;
    // Taken out of the list before its callback runs, since that may add a fetch. One call
    // delivers at most one answer; others that are ready wait for the next.
    const Fetch fetch = std::move(*finished);
    fetches.erase(finished);

    std::string error = fetch.request->Result()->error;
    const auto latest = error.empty() ? ReadManifest(fetch.request->Result()->body) : std::nullopt;
    // An answer that arrived but could not be read has no error of its own, so it gets one here.
    if (!latest && error.empty()) error = "unexpected answer";
    if (!latest) Log::Warning("[Updater] Couldn't read {}: {}", LatestJsonUrl(), error);
    fetch.done(latest, error);
}

} // namespace pimlet
