// The black screen with three pulsing dots that shows while the main scene loads. A quick load never shows the dots.
#pragma once

#include <array>

#include "engine/scene/component.h"

namespace pimlet {

class CanvasGroup;
class Image;

class StartupLoadingIndicator : public Component {
public:
    static constexpr int DOT_COUNT = 3;
    static constexpr float DOT_SIZE = 14;
    static constexpr float DOT_SPACING = 26;
    static constexpr float MARGIN = 48;
    static constexpr float SHOW_DELAY = 0.4f;
    static constexpr float FADE_IN = 0.5f;
    static constexpr float PULSE_PERIOD = 1.2f;
    static constexpr float MIN_ALPHA = 0.2f;
    static constexpr float MAX_ALPHA = 0.85f;

    static StartupLoadingIndicator& Create();

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::array<Ref<Image>, DOT_COUNT> m_dots;
    Ref<CanvasGroup> m_group;
    double m_startTime = 0;
};

} // namespace pimlet
