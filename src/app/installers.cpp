/*
 * Gathers the install functions of the engine, the transport, the base game and the activities
 * into the list from which a Game sets up its engine.
 */
#include "app/installers.h"

#include "avatar/install.h"
#include "chat/install.h"
#include "core/install.h"
#include "decorator/install.h"
#include "engine/animation/install.h"
#include "engine/audio/install.h"
#include "engine/canvas/install.h"
#include "engine/input/install.h"
#include "engine/net/install.h"
#include "engine/physics/install.h"
#include "engine/render/install.h"
#include "events/install.h"
#include "housing/install.h"
#include "mail/install.h"
#include "minigames/install.h"
#include "transport/adapter/install.h"
#include "ui/install.h"

namespace pimlet {

// Each call builds a new vector, so InstallersFor can put the installer that stores the launch
// options in front and the extras behind without changing what the next Game gets.
std::vector<Installer> GameInstallers() {
    return {
        // The engine
        InstallInput,
        InstallPhysics,
        InstallAnimation,
        InstallNet,
        InstallAudio,
        InstallRender,
        InstallCanvas,

        // The datagram library
        InstallTransport,

        // The base game
        InstallCore,
        InstallAvatar,
        InstallChat,
        InstallUi,

        // The activities
        InstallHousing,
        InstallDecorator,
        InstallMail,
        InstallMiniGames,
        InstallEvents,
    };
}

} // namespace pimlet
