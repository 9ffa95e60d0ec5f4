/*
 * Packs the show's values into vectors on a material of the screen's own; Init must run before any
 * setter, since they use m_material unchecked.
 */
#include "events/concert/stage/concert_screen.h"

#include "events/concert/stage/own_material.h"

namespace pimlet {

void ConcertScreen::Init() {
    if (m_material) return;
    Renderer* renderer = Object().Get<Renderer>();
    // Without a renderer, a bare material takes the writes, so the setters still work.
    m_material = renderer ? GiveOwnMaterial(*renderer) : std::make_shared<Material>();
}

void ConcertScreen::SetColors(Color a, Color b, Color c) {
    m_material->SetColor("_ColorA", a);
    m_material->SetColor("_ColorB", b);
    m_material->SetColor("_ColorC", c);
}

void ConcertScreen::SetFrame(const Frame& frame) {
    m_material->SetVector("_Beat", {frame.beatPhase, frame.kick, frame.energy, frame.time});
    m_material->SetVector("_Params", {frame.mode, frame.hype, frame.master, frame.flash});
}

// Four bands share a vector, in order: bands[6] is the third component of _Bands1.
void ConcertScreen::SetBands(const Bands& bands) {
    m_material->SetVector("_Bands0", {bands[0], bands[1], bands[2], bands[3]});
    m_material->SetVector("_Bands1", {bands[4], bands[5], bands[6], bands[7]});
    m_material->SetVector("_Bands2", {bands[8], bands[9], bands[10], bands[11]});
}

void ConcertScreen::SetCountdown(bool visible, float fraction) {
    m_material->SetVector("_Countdown", {fraction, visible ? 1 : 0, 0, 0});
}

} // namespace pimlet
