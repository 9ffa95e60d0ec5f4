// Asks the deployment's manifest whether a newer version is out. This build has no self-updater: nothing that is
// downloaded is ever run, and the questions about the installation all answer no.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pimlet {

class StoredFields;

class WindowsGameUpdater {
public:
    enum class CheckResult { UpToDate, UpdateAvailable, Failed };

    struct LatestVersion {
        std::string version;
        int64_t size = 0;

        void Store(StoredFields& fields);
    };

    // Either the manifest's content or an error.
    using Fetched = std::function<void(const std::optional<LatestVersion>& latest, const std::string& error)>;
    using Checked =
        std::function<void(CheckResult result, const std::optional<LatestVersion>& latest, const std::string& error)>;

    static constexpr int CHECK_TIMEOUT_SECONDS = 15;

    // Empty when the deployment has none.
    static const std::string& LatestJsonUrl();

    // False while a check is running. Both call back on the main thread, in a later frame.
    static bool CheckForUpdate(Checked done);
    static void CheckLatest(Fetched done);
    static bool IsChecking();

    static bool IsWindowsPlayer() { return false; }
    static bool IsStoreAppInstall() { return false; }
    static bool HasUpdater() { return false; }
    static bool IsWine() { return false; }
    static bool IsAvailable() { return false; }
    static bool LaunchAndQuit() { return false; }

    // For the frame loop.
    static void DeliverAnswers();
};

} // namespace pimlet
