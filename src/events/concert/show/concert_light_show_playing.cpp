// A frame of a song: the cue goes to the lights, the screen, the speakers, the pyrotechnics and the swords.

#include "engine/animation/animator.h"
#include "events/concert/show/concert_light_show.h"
#include "events/concert/song/floor_division.h"
#include "events/concert/stage/concert_pyro.h"
#include "events/concert/swords/concert_quell_set.h"

namespace pimlet {
namespace {

constexpr float SCREEN_FLASH_DROP = 0.14f, SCREEN_FLASH_STROBE = 0.08f;
constexpr float BAND_FALL = 1.6f; // a second
constexpr float QUELL_SHOW_LIGHT = 0.35f, QUELL_HIT_LIGHT = 0.5f;
constexpr float SWORDS_SINK_BEFORE_END = 4;
// The hype that the crowd must reach to earn each.
constexpr float DROP_FLAMES_HYPE = 0.25f, CONFETTI_HYPE = 0.5f, PHRASE_FLAMES_HYPE = 0.6f;

} // namespace

// Each step reads what the one before it made: the clock, then the track, then the cue. The
// crowd's hype and dancers come from the crowd update that OnUpdate makes just before.
void ConcertLightShow::UpdatePlaying(float deltaTime) {
    m_clock.Advance(deltaTime, Clock::RealTime(), m_audioLatency);
    m_track->Update(m_clock.Time());
    const ConcertCue& cue = m_cues.Read(*m_track, m_crowd.Hype, ReduceFlashing());

    const MoveContext moves{m_stage, cue.motionBeat, m_track->Seed, GetFocusPoint()};
    m_rig.ShowSong({*m_track, cue, moves, m_crowd.StageDancers(), deltaTime});
    if (m_screen) {
        UpdateBands(deltaTime);
        UpdateScreen(cue);
    }
    if (cue.isNewBar) SyncSpeakers();
    if (m_pyro) UpdatePyro(cue);
    if (m_quell && m_quell->IsShown()) UpdateSwordSet(cue);
}

Vec3 ConcertLightShow::GetFocusPoint() const {
    // The object must also still exist and be active, so an avatar who goes away gives the focus
    // back before the beats are up.
    const bool isOverridden = m_clock.Time() < m_focusOverrideUntil && m_focusOverride && m_focusOverride->IsActive();
    if (isOverridden) return m_focusOverride->Position();
    return m_crowd.StageDancers().empty() ? m_stage.StageWorld(m_stage.focusPoint) : m_crowd.StageDancers().front();
}

void ConcertLightShow::UpdateBands(float deltaTime) {
    const ConcertSongAnalysis& analysis = m_track->Analysis();
    for (int band = 0; band < ConcertScreen::BANDS; ++band) {
        // Without a spectrum the bands all follow the bass, each a sixteenth lower than the last:
        // band 8 shows half of it.
        float level = (1 - band / 16.0f) * m_track->Bass;
        if (analysis.HasSpectrum()) {
            // A screen with more bands than the spectrum repeats the spectrum's last one.
            const float heard = analysis.SampleBand(std::min(band, analysis.SpectrumBands - 1), m_track->Time);
            // Cubing holds quiet bands down: without a kick, 0.5 gives 0.1 and 0.9 gives about
            // 0.58.
            level = heard * heard * heard * (0.8f + 0.3f * m_track->Kick);
        }
        // A rise shows at once, but a fall is held to BAND_FALL: a full band is still at 0.84 or
        // more after 0.1 s.
        m_bands[band] = std::max(level, m_bands[band] - BAND_FALL * deltaTime);
    }
    m_screen->SetBands(m_bands);
}

void ConcertLightShow::UpdateScreen(const ConcertCue& cue) {
    ConcertScreenMode mode = m_isBonus ? ConcertScreenMode::GEARS : m_track->Style().GetScreenMode();
    if (cue.reduce && mode == ConcertScreenMode::RINGS) mode = ConcertScreenMode::PLASMA;

    ConcertScreen::Frame frame{.mode = static_cast<int>(mode), .beatPhase = m_track->BeatPhase};
    // Kick, hype and flash are left at the frame's defaults here, energy is fixed, and the picture
    // runs at half the song's pace.
    if (cue.reduce) {
        frame.energy = 0.3f;
        frame.time = m_track->Time * 0.5f;
        frame.master = cue.fade * 0.35f;
    } else {
        frame.kick = m_track->Kick;
        frame.energy = m_track->Energy;
        frame.time = m_track->Time;
        frame.hype = cue.hype;
        frame.master = cue.fade * (0.6f + 0.2f * cue.hype);
        frame.flash = std::max(SCREEN_FLASH_DROP * cue.dropHit, SCREEN_FLASH_STROBE * cue.strobe);
    }
    m_screen->SetFrame(frame);
    m_screen->SetCountdown(false, 0);
}

// Left alone, the speakers' loop would drift off the beat.
void ConcertLightShow::SyncSpeakers() {
    if (!m_speakerAnim || !m_speakerAnim->IsActiveAndEnabled()) return;
    const AnimatorStateInfo state = m_speakerAnim->CurrentState();
    if (!state.loops || state.inTransition) return;
    // The beats in one loop, taking a loop to last half a second at speed 1. At 120 Bpm and speed
    // 0.5 that is 2 beats, so beat 5 falls at 0.5, the middle of the loop.
    const float beatsPerLoop = std::max(0.01f, m_track->Bpm / (ConcertTrack::GetSpeakerSpeed(m_track->Music) * 120));
    m_speakerAnim->Play(state.name, Repeat(m_track->Beat / beatsPerLoop, 1));
}

void ConcertLightShow::UpdatePyro(const ConcertCue& cue) {
    const bool isPeak = cue.look.Level == ConcertTrack::LEVEL_HIGH && !cue.reduce; // never in a calm song
    // This is set on every frame, ahead of the return below, so that sparks can also go out in the
    // middle of a bar. The fade passes 0.5 after 0.6 s and drops back to it 1.25 s before the end.
    m_pyro->SetSparks(m_isBonus && isPeak && cue.fade > 0.5f);
    if (!cue.isNewBar || cue.reduce || !m_track->Style().AllowPyro) return;

    // A drop decides the whole bar's effects, so phrase flames are not fired on top of it.
    if (cue.isDrop) return OnDrop(cue.hype);
    const bool startsPhrase = FloorMod(m_track->Bar - cue.look.PhraseStart, 4) == 0;
    if (isPeak && startsPhrase && cue.hype >= PHRASE_FLAMES_HYPE) m_pyro->Flames(0.45f);
}

void ConcertLightShow::OnDrop(float hype) {
    const ConcertMood mood = m_track->Style().Mood;
    if (hype >= DROP_FLAMES_HYPE && mood != ConcertMood::CALM) m_pyro->Flames(0.9f);
    if (hype >= CONFETTI_HYPE || mood == ConcertMood::PARTY) m_pyro->Confetti(3);
}

void ConcertLightShow::UpdateSwordSet(const ConcertCue& cue) {
    ConcertQuellSet::SetStageLight(m_track->Music.PaletteColor(0) * (cue.master * QUELL_SHOW_LIGHT) +
                                   m_rig.hitColor * (QUELL_HIT_LIGHT * std::max(cue.dropHit, cue.strobe)));
    if (m_track->Time > m_track->Duration - SWORDS_SINK_BEFORE_END) m_quell->Sink(m_track->Time);
    m_quell->Tick(m_track->Time);
}

} // namespace pimlet
