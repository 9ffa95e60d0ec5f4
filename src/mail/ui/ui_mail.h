// Mail outside its page: whether the player has any, the HUD's button with its dot, and the notices. The page and the
// button are made when the first mailbox arrives.
#pragma once

#include <string_view>

#include "engine/input/elements.h"

namespace pimlet {

struct MailLetter;

class UIMail {
public:
    static constexpr Key OPEN_KEY = Key::M;

    // The server has mail, and the player has the rank for a house, or a house all the same.
    static bool IsAvailable();
    static void SetAvailable(bool available);
    // Call it every frame.
    static void UpdateHudButtonVisibility();

    // Neither does anything while a page other than the HUD or the mail is on top.
    static void OpenInbox();
    static void OpenCompose(int houseId);

    static void TellUnreadLetters(int count);
    static void TellLetterArrived(const MailLetter& letter);
    static void TellInChat(std::string_view message);
};

} // namespace pimlet
