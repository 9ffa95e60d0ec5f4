/*
 * Shows the numbers and the "GO!" of a race's start as short animations on one label. ShowNumber
 * and ShowGo differ only in text and motion, and both go through Play, which replaces whatever is
 * still running. The tweens use unscaled time, and the root is hidden when a sequence completes.
 */
#include "minigames/race/displays/ui_race_countdown.h"

#include "engine/base/application.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/content/object_template.h"
#include "minigames/race/displays/ui_race.h"

namespace pimlet {

void UIRaceCountdown::Bootstrap() {
    if (!Application::IsHeadless() && !IsInstanced()) ObjectTemplate::Named("UIRaceCountdown").Instantiate();
}

Routine UIRaceCountdown::CountFromThree() {
    for (int number = 3; number > 0; --number) {
        // Looked up anew for each number, so the count keeps its three seconds even if the overlay
        // is missing.
        if (auto* countdown = Instance()) countdown->ShowNumber(number);
        co_await Seconds(1);
    }
}

void UIRaceCountdown::Describe(Fields& fields) {
    fields.Required("root", m_root).Required("group", m_group).Required("text", m_text);
}

void UIRaceCountdown::ShowNumber(int number) {
    // Gone after 0.7 + 0.25 = 0.95 seconds, just before the next number is due.
    Play(std::to_string(number), {.startScale = 1.25f, .leaveAt = 0.7f, .endScale = 0.95f, .leaveDuration = 0.25f});
}

void UIRaceCountdown::ShowGo() {
    Play("GO!", {.startScale = 0.85f, .leaveAt = 0.8f, .endScale = 1.15f, .leaveDuration = 0.4f});
}

void UIRaceCountdown::Hide() {
    // Killed first, so that no tween goes on changing the hidden overlay.
    m_sequence.Kill();
    m_root->SetActive(false);
}

void UIRaceCountdown::Play(std::string text, const Motion& motion) {
    // The old sequence must not reach its completion, which would hide the new text.
    m_sequence.Kill();
    AdoptHudFont();
    m_text->SetText(std::move(text));
    m_root->SetActive(true);
    m_root->SetLocalScale(Vec3{motion.startScale});
    m_group->alpha = 0;

    m_sequence = Tween::Sequence(this).Unscaled().OnComplete([this] { m_root->SetActive(false); });
    m_sequence.Insert(0, CanvasTween::Fade(*m_group, 1, 0.12f));
    m_sequence.Insert(0, Tween::Scale(*m_root, Vec3{1}, 0.4f).With(Ease::OutCubic));
    m_sequence.Insert(motion.leaveAt,
                      Tween::Scale(*m_root, Vec3{motion.endScale}, motion.leaveDuration).With(Ease::InQuad));
    m_sequence.Insert(motion.leaveAt, CanvasTween::Fade(*m_group, 0, motion.leaveDuration).With(Ease::InQuad));
}

void UIRaceCountdown::AdoptHudFont() {
    // Tried at each Play until a HUD exists, since this overlay can be created before one.
    const std::optional<Font> font = m_fontResolved ? std::nullopt : UIRace::TryGetHudFont();
    if (!font) return;
    m_text->style.font = *font;
    m_fontResolved = true;
}

} // namespace pimlet
