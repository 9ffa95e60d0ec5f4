/*
 * Turns the quiz's state, round and timer into a Mood, and paints that mood onto the arena's
 * shared materials and platforms. Each update first looks for a phase change to flash at, then
 * works out the mood, eases the accent colour towards it and lets the flash fade. The platforms
 * get their look next, and the materials and beams follow if some part of the arena is visible.
 * The manager and the platforms must be assigned, while the other references may be left empty.
 */
#include "minigames/quiz/show/quiz_arena_fx.h"

#include "engine/render/particle_emitter.h"
#include "minigames/quiz/quiz_mini_game_manager.h"
#include "minigames/quiz/show/quiz_platform.h"

namespace pimlet {
namespace {

float Wave(float speed, float phase = 0) {
    return static_cast<float>(std::sin(speed * Clock::Time() + phase));
}

} // namespace

void QuizArenaFX::Describe(Fields& fields) {
    fields.Required("manager", m_manager)("platforms", m_platforms);
    fields("backdrop", m_backdrop)("trim", m_trim)("halo", m_halo)("abyss", m_abyss);
    fields("beams", m_beams)("beamPivots", m_beamPivots)("motes", m_motes)("crystals", m_crystals);
    fields("haloIntensity", m_haloIntensity)("abyssIntensity", m_abyssIntensity)("beamIntensity", m_beamIntensity);
    fields("beamLeanDegrees", m_beamLeanDegrees)("beamSpreadDegrees", m_beamSpreadDegrees);
    fields("beamSweepDegrees", m_beamSweepDegrees)("activeDistance", m_activeDistance);
    fields("idleColor", m_idleColor)("startColor", m_startColor)("introColor", m_introColor);
    fields("answerColor", m_answerColor)("urgentColor", m_urgentColor)("correctColor", m_correctColor);
    fields("endColor", m_endColor)("goldColor", m_goldColor);
}

void QuizArenaFX::OnCreate() {
    m_materials = {.backdrop = TakeOwnMaterial(m_backdrop),
                   .trim = TakeOwnMaterial(m_trim),
                   .halo = TakeOwnMaterial(m_halo),
                   .abyss = TakeOwnMaterial(m_abyss),
                   .beams = TakeOwnMaterial(m_beams.empty() ? Ref<Renderer>() : m_beams.front()),
                   .motes = TakeOwnMaterial(m_motes.Get())};
    // One material serves all beams, and the crystals wear the trim's, so WriteMaterials colours
    // each group with a single write.
    for (const Ref<Renderer>& beam : m_beams) beam->SetMaterial(m_materials.beams);
    if (m_crystals) m_crystals->SetMaterial(m_materials.trim);

    m_accent = m_idleColor;
    // Starting from the present phase keeps the first update from flashing for a change that
    // nobody saw.
    m_lastState = m_manager->State();
    m_lastRound = m_manager->Round();
    WriteMaterials(CurrentMood());
}

void QuizArenaFX::OnUpdate() {
    const bool near = m_nearness.Check(Object().Position(), m_activeDistance);
    if (m_motes) m_motes->simulationSpeed = near ? 1 : 0;
    // Phase tracking pauses here as well, so a change that still stands when the camera comes near
    // flashes then.
    if (!near) return;

    FlashOnPhaseChange();
    const Mood mood = CurrentMood();
    m_accent = Lerp(m_accent, mood.color, EasingStep(7));
    // A full flash is gone after two thirds of a second, and the weaker one of the intro after
    // 0.3.
    m_screenFlash = std::max(m_screenFlash - 1.5f * Clock::DeltaTime(), 0.0f);
    for (const Ref<QuizPlatform>& platform : m_platforms) platform->SetLook(mood.glow, mood.progress, mood.urgency);

    // The accent, the flash and the platforms are already up to date here, so the arena shows the
    // right colours as soon as it comes into view.
    if (!IsInSight()) return;
    WriteMaterials(mood);
    SweepBeams();
}

void QuizArenaFX::FlashOnPhaseChange() {
    if (m_manager->State() == m_lastState && m_manager->Round() == m_lastRound) return;
    m_lastState = m_manager->State();
    m_lastRound = m_manager->Round();

    if (m_lastState == QuizState::ENDED) m_screenFlash = 1;
    // The maximum keeps a stronger flash that is still fading from being cut down to 0.45.
    if (m_manager->IsIn(QuizRound::INTRO)) m_screenFlash = std::max(m_screenFlash, 0.45f);
    if (!m_manager->IsIn(QuizRound::REVEAL)) return;
    m_screenFlash = 1;
    for (int slot = 0; slot < std::ssize(m_platforms); ++slot) {
        if (m_manager->IsCorrectSlot(slot)) m_platforms[slot]->Flash(1);
    }
}

QuizArenaFX::Mood QuizArenaFX::CurrentMood() const {
    switch (m_manager->State()) {
        case QuizState::PREPARATION: return {.color = m_idleColor, .glow = 0.65f};
        case QuizState::STARTING: return {.color = m_startColor, .glow = 0.8f};
        case QuizState::STARTED: return RoundMood();
        case QuizState::ENDED: return {.color = m_endColor, .glow = 0.9f};
        // An idle quiz keeps the other defaults of Mood: half glow, full progress and no time bar.
        default: return {.color = m_idleColor};
    }
}

QuizArenaFX::Mood QuizArenaFX::RoundMood() const {
    switch (m_manager->Round()) {
        case QuizRound::INTRO: return {.color = m_introColor, .glow = 0.85f, .timeBar = true};
        case QuizRound::SHOWING_QUESTION: return AnsweringMood();
        case QuizRound::REVEAL: return {.color = m_correctColor, .glow = 1, .progress = 0};
        default: return {.color = m_introColor, .glow = 0.7f};
    }
}

QuizArenaFX::Mood QuizArenaFX::AnsweringMood() const {
    const float remaining = m_manager->Timer().Remaining();
    // Runs backwards from the time left: 3 seconds give 0, 1.5 give 0.5 and none gives 1.
    // Multiplied by 1.6 below, it brings the full urgent colour at 1.125 seconds, well before the
    // time is up.
    const float urgency = InverseLerp(UrgentSeconds, 0, remaining);
    return {.color = Lerp(m_answerColor, m_urgentColor, urgency * 1.6f),
            .glow = 1,
            .progress = Clamp01(remaining / std::max(m_manager->AnswerDuration(), 0.1f)),
            .timeBar = true,
            .urgency = urgency,
            .blink = urgency > 0 ? 0.5f + 0.5f * Wave(urgency * 14 + 9) : 0};
}

bool QuizArenaFX::IsInSight() const {
    // An empty reference counts as hidden.
    const auto isVisible = [](const Ref<Renderer>& renderer) { return renderer && renderer->IsVisible(); };
    return std::ranges::any_of(std::array{m_backdrop, m_halo, m_abyss, m_trim}, isVisible) ||
           std::ranges::any_of(m_beams, isVisible);
}

void QuizArenaFX::WriteMaterials(const Mood& mood) {
    // The urgent blink adds at most a quarter to the flash, and the sum is held at 1 when both
    // come together.
    const float flash = Clamp01(m_screenFlash + mood.urgency * 0.25f * mood.blink);
    const Color bright = m_accent * 1.25f;
    // These names are bound by position, so they must keep the order in which Materials declares
    // its members. Swapping two there would compile and colour the wrong parts.
    const auto& [backdrop, trim, halo, abyss, beams, motes] = m_materials;

    backdrop->SetColor("_Color", bright);
    backdrop->SetColor("_Color2", Lerp(m_accent, Color::White(), 0.6f));
    backdrop->SetVector("_Params", {1, mood.progress, flash, mood.timeBar ? 1 : 0});

    trim->SetColor("_BaseColor", m_accent * (1.15f + flash * 0.9f + mood.blink * 0.5f));

    halo->SetColor("_Color", bright);
    halo->SetColor("_Color2", m_goldColor);
    // At full glow the bracket comes to 1, which leaves the configured intensity as it is. A full
    // flash raises that by half, from 0.55 to 0.825 with the defaults.
    halo->SetVector("_Params", {(0.55f + mood.glow * 0.45f) * m_haloIntensity * (1 + flash * 0.5f), 1, 0, 1});

    abyss->SetColor("_Color", m_accent * 0.9f);
    abyss->SetColor("_Color2", m_goldColor * 0.8f);
    abyss->SetVector("_Params", {(0.6f + mood.glow * 0.4f) * m_abyssIntensity * (1 + flash), 1, 0, 1});

    beams->SetColor("_Color", bright);
    beams->SetVector("_Params", {(0.6f + mood.glow * 0.5f + flash * 0.8f) * m_beamIntensity, 1.6f, 1.5f, 8});

    motes->SetColor("_Color", bright);
}

void QuizArenaFX::SweepBeams() {
    for (int i = 0; i < std::ssize(m_beamPivots); ++i) {
        // Neighbouring beams lean to opposite sides, and the phase that grows with the index keeps
        // them from swinging in step. With the defaults the roll stays between 5 and 23 degrees to
        // its side, and the pitch between -11.6 and -4.4.
        const float side = i % 2 == 0 ? 1 : -1;
        const float pitch = Wave(0.21f, 0.9f * i) * m_beamSweepDegrees * 0.4f + m_beamLeanDegrees;
        const float roll = -side * (Wave(0.32f, 1.7f * i) * m_beamSweepDegrees + m_beamSpreadDegrees);
        m_beamPivots[i]->SetLocalRotation(FromEuler(pitch, 0, roll));
    }
}

} // namespace pimlet
