/*
 * Plays the emotes in turn by raising one animator flag at a time, with a pause after each.
 */
#include "ui/front_end/menu_extra.h"

#include "engine/animation/animator.h"
#include "engine/content/fields.h"

namespace pimlet {

void MenuExtra::Describe(Fields& fields) {
    fields.Required("emotes", m_emotes)("firstPause", m_firstPause)("emoteDuration", m_emoteDuration)("pause", m_pause);
}

void MenuExtra::ShowOff() {
    StopAllRoutines();
    // The stopped routine can no longer lower its own flag, so it is done here.
    EndEmotes();
    StartRoutine(Perform(0));
}

Routine MenuExtra::Perform(float firstPause) {
    co_await Seconds(firstPause);
    // An empty list ends the routine before the modulo by its size. m_next outlives the routine,
    // so a restart goes on with the following emote.
    while (!m_emotes.empty()) {
        Object().Get<Animator>()->SetBool(std::string_view(m_emotes[m_next++ % m_emotes.size()]), true);
        co_await Seconds(m_emoteDuration);
        EndEmotes();
        co_await Seconds(m_pause);
    }
}

void MenuExtra::EndEmotes() {
    for (const std::string_view emote : m_emotes) Object().Get<Animator>()->SetBool(emote, false);
}

} // namespace pimlet
