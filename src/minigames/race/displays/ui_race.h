// The HUD's race panel, with an objective and a timer. Both kinds of race write to it.
#pragma once

#include "engine/canvas/text/text_style.h"
#include "engine/scene/component.h"

namespace pimlet {

class Label;
class UiHudPage;

class UIRace : public Component {
public:
    static void AddTo(UiHudPage& hud);
    // Null without a HUD.
    static UIRace* Find() { return s_instance.Get(); }
    // For overlays that want to match the HUD.
    static std::optional<pimlet::Font> TryGetHudFont();
    // Seconds and hundredths, as rich text.
    static std::string TimerText(double seconds);

    void Describe(Fields& fields) override;

    void Show(std::string objective, double seconds);
    void Hide() { Object().SetActive(false); }
    void SetObjective(std::string text);
    void UpdateTimer(double seconds);
    pimlet::Font Font() const;

private:
    static inline Ref<UIRace> s_instance;

    Ref<Label> m_objectiveText, m_timerText;
};

} // namespace pimlet
