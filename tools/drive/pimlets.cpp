/*
 * Picks the avatar that a command works on, one's own or the first with the given user name, and
 * throws a Failure when there is none, so that callers need no null check.
 */
#include "drive/pimlets.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "drive/command.h"

namespace pimlet::drive {

NetworkedPimlet& OwnPimlet() {
    if (!GameManager::LocalPimlet()) throw Failure("there is no avatar; `join` first");
    return *GameManager::LocalPimlet();
}

NetworkedPimlet& NamedOrOwn(Arguments& arguments) {
    if (arguments.Empty()) return OwnPimlet();
    const std::string name = arguments.Rest();
    for (NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        // The whole name has to match, case included.
        if (pimlet->UserName() == name) return *pimlet;
    }
    throw Failure("nobody here is named '{}'", name);
}

} // namespace pimlet::drive
