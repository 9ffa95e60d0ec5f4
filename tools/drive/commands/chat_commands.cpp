// The chat, bots and the workshop scene.

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "chat/bots/pimlet_bot_manager.h"
#include "chat/chat_manager.h"
#include "chat/mobile/mobile_keyboard_band.h"
#include "chat/ui_chat_bubble.h"
#include "chat/ui_chat_log.h"
#include "drive/objects.h"
#include "drive/session.h"
#include "engine/canvas/label.h"
#include "engine/net/network_manager.h"

namespace pimlet::drive {
namespace {

void PrintLog(Session& session, Arguments&) {
    if (!UIChatLog::Instance()) throw Failure("there is no chat log");
    for (const std::string& line : UIChatLog::Instance()->Lines()) session.Print("{}", line);
}

// Avatars without a bubble are passed over, so there may be fewer lines than avatars.
void PrintBubbles(Session& session, Arguments&) {
    for (const NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        const UIChatBubble* bubble = pimlet->Object().GetInChildren<UIChatBubble>();
        if (bubble) session.Print("{}: {}", pimlet->UserName(), bubble->Text().PlainText());
    }
}

// Every word is a message of its own, so a line with spaces needs quotes: send "hi there" bye
// sends two. They go straight to the server call, past the chat's input field.
void SendLines(Session&, Arguments& arguments) {
    if (!ChatManager::Instance()) throw Failure("there is no chat");
    while (!arguments.Empty()) ChatManager::Instance()->RpcServer_SendMessage(arguments.Word());
}

void SetBots(Session&, Arguments& arguments) {
    // The words are taken in a fixed order: count, place, then dance. In "set-bots 20 at 1 0 2
    // dance" all are used; with dance before at, the place would be left unread and the bots would
    // get no centre.
    const int count = arguments.Integer();
    const auto center = arguments.Take("at") ? std::optional(arguments.Point3()) : std::nullopt;
    // A false result is reported as the server not running here, which ends the script.
    if (!PimletBotManager::Instance().SetBotCount(count, 0.5f, center, arguments.Take("dance"))) {
        throw Failure("the server does not run here");
    }
}

void PrintBots(Session& session, Arguments&) {
    for (const NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        if (!pimlet->IsBot()) continue;
        // The dash keeps a last word on the line for bots that are not emoting, so scripts can
        // compare whole lines.
        session.Print("{} {}", PointText(pimlet->Object().Position()),
                      pimlet->Character().IsEmoting() ? "emoting" : "-");
    }
}

void SetKeyboard(Session&, Arguments& arguments) {
    // The number is read once, now, and kept in the function. The arguments are gone by the time
    // the keyboard is measured, so it must not refer to them.
    MobileKeyboardBand::SetPlatform({.measure = [share = static_cast<float>(arguments.Number())] { return share; }});
}

// Nothing uses these constants by name: constructing them is what enters them in the table.
const Command CHAT_LOG("chat-log", "", "prints the lines of the chat log", &PrintLog);
const Command BUBBLES("bubbles", "", "prints NAME: TEXT for each avatar's speech bubble", &PrintBubbles);
const Command SEND("send", "LINE...", "sends chat lines at once and uncleaned, as a hostile client might", &SendLines);
const Command SET_BOTS("set-bots", "COUNT [at X Y Z] [dance]",
                       "sets the number of bots; new ones arrive there, or at the spawn points", &SetBots);
const Command LIST_BOTS("list-bots", "", "prints where each bot is, and whether it is emoting", &PrintBots);
const Command SOFT_KEYBOARD("soft-keyboard", "SHARE", "says how much of the screen a phone's keyboard covers",
                            &SetKeyboard);
// A lambda can stand as the handler only while it captures nothing, because the handler is a plain
// function pointer.
const Command HOST("host", "", "starts server and client in a scene that has no menus",
                   [](Session&, Arguments&) { NetworkManager::Instance()->StartHost(); });

} // namespace
} // namespace pimlet::drive
