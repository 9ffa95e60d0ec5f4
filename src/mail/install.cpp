/*
 * Registers the MailService component and lets the HUD ask UIMail whether there is mail and
 * refresh its button on each update.
 */
#include "mail/install.h"

#include "engine/content/setup.h"
#include "mail/mail_service.h"
#include "mail/ui/ui_mail.h"
#include "ui/hud/hud_hooks.h"

namespace pimlet {

void InstallMail(Setup& setup) {
    setup.Components<MailService>();

    HudHooks& hud = HudHooks::Get();
    hud.Updated.Connect(nullptr, [](UiHudPage&) { UIMail::UpdateHudButtonVisibility(); });
    hud.hasMail = &UIMail::IsAvailable;
}

} // namespace pimlet
