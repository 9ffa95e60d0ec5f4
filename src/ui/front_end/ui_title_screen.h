// The first page: its artwork is wiped away, and the camera sets off for the main menu.
#pragma once

#include "ui/pages/ui_page.h"

namespace pimlet {

class Image;

class UITitleScreen : public UIPage {
public:
    void Describe(Fields& fields) override;

    // Goes to the main menu at once. Only the first call counts.
    void Skip();

private:
    void OnCreate() override { m_transitionCo = StartRoutine(PlayIntro()); }
    void OnUpdate() override;
    Routine PlayIntro();

    float m_waitDuration = 0.25f;
    float m_transitionDuration = 1;
    std::vector<Ref<Image>> m_transitionImages;

    RoutineHandle m_transitionCo;
    Tween m_wipe;
    bool m_skipped = false;
};

} // namespace pimlet
