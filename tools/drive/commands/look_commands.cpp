// Dressing up, and reading how an avatar looks and sounds on this machine.

#include "avatar/look/blob_shadow.h"
#include "avatar/look/pimlet_skin.h"
#include "avatar/neighbours/talking_npc.h"
#include "avatar/networked_pimlet.h"
#include "chat/ui_chat_bubble.h"
#include "drive/objects.h"
#include "drive/pimlets.h"
#include "drive/session.h"
#include "engine/audio/audio.h"
#include "engine/canvas/label.h"
#include "engine/scene/scene.h"

namespace pimlet::drive {
namespace {

void PrintLook(Session& session, Arguments& arguments) {
    const NetworkedPimlet& pimlet = NamedOrOwn(arguments);
    for (const MeshRenderer* renderer : pimlet.Object().GetAllInChildren<MeshRenderer>()) {
        // Models that are switched off are left out, so what a disguise or hat hides is not
        // reported.
        if (renderer->IsEnabled()) session.Print("{}", renderer->Object().Name());
    }
    const Label* name = pimlet.Skin().UserNameText();
    // The avatar may have no name label, or one that is inactive; both leave the line out instead
    // of failing. The bubble is treated alike.
    if (name && name->Object().IsActive()) session.Print("name: {}", name->PlainText());
    const UIChatBubble* bubble = pimlet.Skin().ChatBubble();
    if (bubble && bubble->IsDisplayed()) session.Print("bubble: {}", bubble->Text().PlainText());
}

void PrintSounds(Session& session, Arguments& arguments) {
    const Tracked listener;
    // The connection is made before the command runs, so its first sound is caught too. Lines
    // appear as the sounds start, among the command's own output, and a sound that starts twice
    // prints twice.
    Audio::Started().Connect(&listener, [&](const SoundEvent& event) { session.Print("{}", event.Name()); });
    // Frames pass only if the inner command lets them: `press` steps by itself, whereas `down`
    // returns at once, before the game has reacted.
    session.Run(arguments.Rest());
}

const Command LOOK_OF("look-of", "[NAME]", "prints what shows of an avatar: its models, name and bubble", &PrintLook);

const Command NAME_AT("name-at", "[NAME]", "prints where an avatar's name is: x, y, z",
                      [](Session& session, Arguments& arguments) {
                          const Label* name = NamedOrOwn(arguments).Skin().UserNameText();
                          // A missing label is a failure here, unlike in `look-of`. An inactive
                          // one still has a position, so an answer doesn't prove that the name is
                          // visible.
                          if (!name) throw Failure("the avatar has no name plate");
                          session.Print("{}", PointText(name->Object().Position()));
                      });

const Command HEAR("hear", "COMMAND", "runs a command, and prints the sounds that start meanwhile", &PrintSounds);

// The id goes to the server as given, and nothing is printed. To see what came of it, let some
// time pass and use `look-of`.
const Command ASK_HAT("ask-hat", "ID", "asks the server for a hat, valid or not; -1 for none",
                      [](Session&, Arguments& arguments) { OwnPimlet().RequestHat(arguments.Integer()); });

const Command ASK_DISGUISE("ask-disguise", "ID", "asks the server for a disguise, valid or not; -1 for none",
                           [](Session&, Arguments& arguments) {
                               OwnPimlet().RequestPropDisguise(arguments.Integer());
                           });

const Command NEIGHBOURS("neighbours", "", "prints the spot two steps in front of every talking neighbour",
                         [](Session& session, Arguments&) {
                             for (const TalkingNPC* npc : Scene::FindAll<TalkingNPC>()) {
                                 // The offset is in the neighbour's own space, so it turns with
                                 // them: one at (3, 0, 2) who faces along x, at scale 1, gives
                                 // (4.6, 0, 2). An avatar put there stands before their face,
                                 // whichever way they look.
                                 session.Print("{}", PointText(npc->Object().ToWorldPoint(FORWARD * 1.6f)));
                             }
                         });

} // namespace
} // namespace pimlet::drive
