/*
 * Words the reply from the version status that GameVersionAuthenticator already holds, and starts
 * no check itself.
 */
#include "chat/commands/update_command.h"

#include "core/connection/game_version_authenticator.h"
#include "core/launch_options.h"

namespace pimlet {

std::string UpdateCommand::CheckUpdate(const std::string&) {
    const std::string version = GameVersion::Current().ToString();
    // Until there is an answer, the reply is the same as for UpToDate. Any other status leads to
    // the download text.
    if (!GameVersionAuthenticator::ClientAnswered() ||
        GameVersionAuthenticator::ClientStatus() == VersionStatus::UpToDate) {
        return fmt::format("Your game is already up to date (version {}).", version);
    }
    const std::string& page = LaunchOptions::Current().links.download;
    return fmt::format("A new version is out (you have {}): download it from {}", version,
                       page.empty() ? "where you got the game" : page);
}

} // namespace pimlet
