/*
 * Ties the interface's sounds to canvas events: using a control asks for the click, highlighting
 * one for the hover, and outside callers reach the same two methods.
 */
#include "ui/ui_sounds.h"

#include "engine/audio/audio.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

void PlayOnceAFrame(const SoundEvent& sound, int64_t& lastFrame) {
    // The exchange stores this frame and yields the last one: in frame 7 the first call finds -1
    // and plays, a second finds 7 and stays silent.
    if (std::exchange(lastFrame, Clock::FrameCount()) != Clock::FrameCount()) Audio::PlayOneShot(sound);
}

} // namespace

void UISounds::Describe(Fields& fields) {
    fields("clickEventRef", m_clickEventRef)("hoverEventRef", m_hoverEventRef);
}

void UISounds::OnCreate() {
    CanvasEvents::ControlUsed().Connect(this, [this](Control&) { PlayClick(); });
    CanvasEvents::ControlHighlighted().Connect(this, [this](Control& control) {
        if (!control.Object().Get<SilentHover>()) PlayHover();
    });
}

void UISounds::PlayClick() {
    PlayOnceAFrame(m_clickEventRef, m_clickFrame);
}

void UISounds::PlayHover() {
    PlayOnceAFrame(m_hoverEventRef, m_hoverFrame);
}

} // namespace pimlet
