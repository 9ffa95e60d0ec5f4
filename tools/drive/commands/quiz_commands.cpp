// Commands for the quiz.

#include <fmt/ranges.h>

#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "core/game_manager.h"
#include "drive/objects.h"
#include "drive/session.h"
#include "engine/canvas/label.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene.h"
#include "minigames/quiz/quiz_mini_game_manager.h"

namespace pimlet::drive {
namespace {

// Lets a script follow and steer a round of the quiz: print its phase, players, timer and screen,
// wait for a phase, step onto an answer and change the rules. Quiz() looks the manager up afresh
// for each use, so no pointer outlives a change of scene, and it throws Failure where there is no
// quiz. PhaseName() is the shared notion of progress, printed by quiz and awaited by quiz-wait, so
// a word seen in one can be given to the other.
QuizMiniGameManager& Quiz() {
    auto* quiz = Scene::Find<QuizMiniGameManager>();
    if (!quiz) throw Failure("this scene has no quiz");
    return *quiz;
}

// While the quiz is STARTED, the name of the round replaces that of the state, because the state
// alone would not tell one round from another. STARTED itself is therefore never returned.
std::string PhaseName() {
    return std::string(Quiz().State() == QuizState::STARTED ? EnumName(Quiz().Round()) : EnumName(Quiz().State()));
}

std::vector<std::string> NamesOf(const SyncedList<int32_t>& clientIds) {
    std::vector<std::string> names;
    for (int32_t id : clientIds)
        names.push_back(NetworkedPimlet::Find(id) ? NetworkedPimlet::Find(id)->UserName() : "?");
    return names;
}

const Command QUIZ("quiz", "", "prints the quiz's phase or round, who stands and who is out",
                   [](Session& session, Arguments&) {
                       // A line looks like "REVEAL in:Ada,? out:Bob"; an empty list leaves nothing
                       // after its colon.
                       session.Print("{} in:{} out:{}", PhaseName(), fmt::join(NamesOf(Quiz().ParticipantsIds()), ","),
                                     fmt::join(NamesOf(Quiz().EliminatedIds()), ","));
                   });

const Command QUIZ_TIMER("quiz-timer", "", "prints the seconds left of it",
                         [](Session& session, Arguments&) { session.Print("{:.2f}", Quiz().Timer().Remaining()); });

const Command QUIZ_SCREEN("quiz-screen", "", "prints the texts of the big screen in order, all but the countdown",
                          [](Session& session, Arguments&) {
                              for (const Label* label : ObjectNamed("Show/Screen").GetAllInChildren<Label>()) {
                                  // The countdown changes all the time, so leaving it out keeps
                                  // the output the same for as long as the screen shows the same
                                  // thing. It is recognized by the name of its object, which must
                                  // stay "Timer".
                                  if (label->Object().Name() != "Timer" && !label->Text().empty())
                                      session.Print("{}", label->Text());
                              }
                          });

const Command QUIZ_WAIT("quiz-wait", "PHASE", "waits for a phase or round: STARTING, INTRO, REVEAL, ENDED...",
                        [](Session& session, Arguments& arguments) {
                            const std::string phase = arguments.Word();
                            // The name must match exactly, capitals included. It is not checked
                            // against the enums, so a misspelt phase uses up the full 70 seconds.
                            // A phase that already holds ends the wait at once.
                            session.WaitUntil(
                                phase, [&] { return PhaseName() == phase; }, 70);
                        });

const Command QUIZ_ANSWER("quiz-answer", "right|wrong", "puts the avatar on such a platform",
                          [](Session&, Arguments& arguments) {
                              // Anything other than "right" counts as wrong.
                              const bool right = arguments.Word() == "right";
                              // The first slot that fits is taken, in this order. If slot 2 is the
                              // correct one, "right" leads to slot 2 and "wrong" to slot 1.
                              for (int slot : {1, 2, 0, 3}) {
                                  if (Quiz().IsCorrectSlot(slot) != right) continue;
                                  // Slots count from 0 and platforms are lettered from A, so slot
                                  // 2 is "Platform C".
                                  const SceneObject& platform = ObjectNamed(fmt::format("Platform {:c}", 'A' + slot));
                                  return PimletUtils::TeleportTo(*GameManager::LocalPimlet(), &platform);
                              }
                              // Reached when no slot fits, for instance on "right" while no slot
                              // is the correct one.
                              throw Failure("there is no such answer");
                          });

const Command QUIZ_SET("quiz-set", "YAML", "changes the quiz's fields: quiz-set \"{preparationDuration: 3}\"",
                       [](Session&, Arguments& arguments) {
                           // Has to stay alive until the fields have been read, so that references
                           // in the YAML are resolved with the quiz's object as their scope.
                           const ReferenceScope scope(Quiz().Object());
                           // The YAML is read as a single word, which is why it needs the quotes
                           // shown in the help.
                           FieldsOf(Quiz()).Read(Node::Parse(arguments.Word()));
                       });

const Command QUIZ_ASK("quiz-ask", "INDEX", "makes the server ask that question of the set next",
                       [](Session&, Arguments& arguments) { Quiz().Referee().ForceNextQuestion(arguments.Integer()); });

const Command QUIZ_JOIN("quiz-join", "", "asks to join the quiz from anywhere, as a hostile client might",
                        [](Session&, Arguments&) { Quiz().StartParticipating_ServerRpc(); });

const Command TAKE_AVATARS("take-avatars", "", "makes the server despawn every avatar, and keep the connections",
                           [](Session&, Arguments&) {
                               for (NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
                                   // Only the objects go; the clients stay connected, in contrast
                                   // to drop-clients.
                                   pimlet->Network().Server().Despawn(pimlet->Object());
                               }
                           });

} // namespace
} // namespace pimlet::drive
