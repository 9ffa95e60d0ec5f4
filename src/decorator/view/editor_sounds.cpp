/*
 * Plays a one-shot sound for the cues that the editor signals, from construction onwards, and one
 * more as the session opens. Cues that can come in rapid series are thinned by a single timer.
 */
#include "decorator/view/editor_sounds.h"

#include "engine/audio/audio.h"
#include "engine/base/clock.h"

namespace pimlet {
namespace {

constexpr double TICK_INTERVAL = 0.07;

SoundEvent SoundOf(EditCue cue) {
    switch (cue) {
        case EditCue::Taken: return "Decorate/Take";
        case EditCue::Placed: return "Decorate/Place";
        case EditCue::PutBack: return "Decorate/PutBack";
        case EditCue::Deleted: return "Decorate/Delete";
        case EditCue::Turned: return "Decorate/Turn";
        case EditCue::Snapped: return "Decorate/Snap";
        case EditCue::Nudged:
        case EditCue::Resized: return "Decorate/Step";
        case EditCue::Undone: return "Decorate/Undo";
        case EditCue::Redone: return "Decorate/Redo";
        case EditCue::Painted: return "Decorate/Paint";
        // Both refusals share the sound after the switch, as would a new cue that was given no
        // case.
        case EditCue::Refused:
        case EditCue::HouseFull: break;
    }
    return "UI/Denied";
}

} // namespace

EditorSounds::EditorSounds(RoomEditor& editor) {
    editor.Cued.Connect(this, &EditorSounds::Play);
    Audio::PlayOneShot("Decorate/Begin");
}

void EditorSounds::Play(EditCue cue) {
    // A sweep across a full room crosses a line in every frame, which must not become a buzz.
    const bool isTick = cue == EditCue::Snapped || cue == EditCue::Resized;
    // Ticks alone are dropped, but any sound that plays restarts the wait. A snap at 1.00 plays,
    // one at 1.03 is dropped without extending the wait, and one at 1.08 plays again.
    if (isTick && Clock::UnscaledTime() < m_nextTick) return;
    m_nextTick = Clock::UnscaledTime() + TICK_INTERVAL;
    Audio::PlayOneShot(SoundOf(cue));
}

} // namespace pimlet
