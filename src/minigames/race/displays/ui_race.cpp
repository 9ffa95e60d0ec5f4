/*
 * Fills the HUD's race panel with an objective and a running time. AddTo creates the panel
 * inactive and keeps it as the shared instance, which Show later reveals. Other displays can
 * borrow its timer's font.
 */
#include "minigames/race/displays/ui_race.h"

#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/content/object_template.h"
#include "ui/hud/ui_hud_page.h"

namespace pimlet {

void UIRace::AddTo(UiHudPage& hud) {
    s_instance = ObjectTemplate::Named("RacePanel").InstantiateInactive(&hud.ActivitySlot()).Get<UIRace>();
}

std::optional<Font> UIRace::TryGetHudFont() {
    return s_instance ? std::optional(s_instance->Font()) : std::nullopt;
}

std::string UIRace::TimerText(double seconds) {
    const int whole = FloorToInt(seconds);
    // The whole seconds are not split into minutes, so 75.5 gives "75:50". The mspace tag gives
    // the characters one width, which keeps the text from jittering as it counts.
    return fmt::format("<mspace=0.7em>{:02}:{:02}", whole, FloorToInt((seconds - whole) * 100));
}

void UIRace::Describe(Fields& fields) {
    fields.Required("objectiveText", m_objectiveText).Required("timerText", m_timerText);
}

void UIRace::Show(std::string objective, double seconds) {
    Object().SetActive(true);
    SetObjective(std::move(objective));
    UpdateTimer(seconds);
}

void UIRace::SetObjective(std::string text) {
    m_objectiveText->SetText(std::move(text));
}

void UIRace::UpdateTimer(double seconds) {
    m_timerText->SetText(TimerText(seconds));
}

Font UIRace::Font() const {
    return m_timerText->style.font;
}

} // namespace pimlet
