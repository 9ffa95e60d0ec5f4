/*
 * Builds a black camera and a canvas of dots in OnCreate, then fades and pulses them in OnUpdate
 * by the unscaled time since creation.
 */
#include "core/startup_loading_indicator.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/render/camera.h"

namespace pimlet {

StartupLoadingIndicator& StartupLoadingIndicator::Create() {
    return SceneObject::Create("StartupLoadingIndicator").Add<StartupLoadingIndicator>();
}

void StartupLoadingIndicator::OnCreate() {
    Camera& camera = Object().Add<Camera>();
    camera.SetBackground(Color::Black());
    camera.SetLayers(LayerMask::None());

    SceneObject& canvas = Object().CreateChild("Canvas");
    canvas.Add<Canvas>();
    m_group = &canvas.Add<CanvasGroup>();
    m_group->alpha = 0;
    m_group->interactable = false;
    m_group->blocksPointer = false;

    for (int i = 0; i < DOT_COUNT; ++i) {
        m_dots[i] = &Image::Create(canvas, fmt::format("Dot{}", i), Color::White(), Image::ROUND);
        // Dot 0 is leftmost, at 48 + 2 * 26 = 100 from the right edge; the others follow at 74 and
        // 48.
        const float fromRight = MARGIN + static_cast<float>(DOT_COUNT - 1 - i) * DOT_SPACING;
        m_dots[i]->GetWidget().Place(Align::BottomRight, {-fromRight, MARGIN}, Vec2{DOT_SIZE});
    }
    m_startTime = Clock::UnscaledTime();
}

void StartupLoadingIndicator::OnUpdate() {
    const auto time = static_cast<float>(Clock::UnscaledTime() - m_startTime);
    // Nothing shows until 0.4 s; the group is half visible at 0.65 s and fully at 0.9 s.
    m_group->alpha = Clamp01((time - SHOW_DELAY) / FADE_IN);
    for (int i = 0; i < DOT_COUNT; ++i) {
        // Each dot runs a third of the period, 0.4 s, behind the one to its left.
        const float pulse = 0.5f + 0.5f * std::sin(TAU * (time / PULSE_PERIOD - static_cast<float>(i) / DOT_COUNT));
        m_dots[i]->color.a = Lerp(MIN_ALPHA, MAX_ALPHA, pulse);
    }
}

} // namespace pimlet
