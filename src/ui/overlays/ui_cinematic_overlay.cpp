#include "ui/overlays/ui_cinematic_overlay.h"

#include "core/localization/l10n.h"
#include "core/mobile_manager.h"
#include "engine/base/application.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/content/object_template.h"
#include "engine/input/input.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr float HINT_FADE_IN = 0.3f, HINT_FADE_OUT = 0.15f;

// A page, a window or a line of chat opened over the scene takes the player's clicks, keys and buttons before the bars.
bool IsUnderInterface() {
    return UIManager::IsGameplayInputBlocked() || CanvasEvents::IsTyping();
}

} // namespace

void UICinematicOverlay::Bootstrap() {
    if (!Application::IsHeadless() && !IsInstanced()) ObjectTemplate::Named("UICinematicOverlay").Instantiate();
}

void UICinematicOverlay::Describe(Fields& fields) {
    fields.Required("root", m_root).Required("top", m_top).Required("bottom", m_bottom);
    fields.Required("skipButton", m_skipButton).Required("hintGroup", m_hintGroup).Required("hint", m_hint);
}

void UICinematicOverlay::OnStart() {
    m_order = Object().Get<Canvas>()->order;
    m_skipButton->Clicked.Connect(this, &UICinematicOverlay::RequestSkip);
}

void UICinematicOverlay::Show(bool skippable) {
    m_isShown = true;
    m_skippable = skippable;
    m_skipRequested = false;
    m_acceptInputAt = Clock::UnscaledTime() + INPUT_GRACE;
    m_isUnderInterface = IsUnderInterface();
    LayUnderInterface(m_isUnderInterface);
    m_hint->SetText(
        L10n::Get(L10n::UI, MobileManager::IsMobilePlatform() ? "cinematic.skip_mobile" : "cinematic.skip"));
    m_hintGroup->alpha = 0;
    m_root->SetActive(true);

    SlideBars(true);
    if (skippable) m_sequence.Insert(BAR_DURATION, CanvasTween::Fade(*m_hintGroup, 1, HINT_FADE_IN));
}

void UICinematicOverlay::Hide() {
    if (!std::exchange(m_isShown, false)) return;
    m_skippable = false;
    SlideBars(false);
    m_sequence.Insert(0, CanvasTween::Fade(*m_hintGroup, 0, HINT_FADE_OUT)).OnComplete([this] {
        m_root->SetActive(false);
    });
}

void UICinematicOverlay::SlideBars(bool in) {
    const Vec2 parked{0, in ? 0 : m_top->size.y};
    const Ease ease = in ? Ease::OutCubic : Ease::InCubic;
    m_sequence.Kill();
    m_sequence = Tween::Sequence(this)
                     .Unscaled()
                     .Append(CanvasTween::Move(*m_top, parked, BAR_DURATION).With(ease))
                     .Join(CanvasTween::Move(*m_bottom, -parked, BAR_DURATION).With(ease));
}

void UICinematicOverlay::OnUpdate() {
    if (!m_isShown) return;
    // The press that closes a page or a window is its own too, whichever frame the page leaves in.
    const bool wasUnder = std::exchange(m_isUnderInterface, IsUnderInterface());
    if (m_isUnderInterface != wasUnder) LayUnderInterface(m_isUnderInterface);
    if (m_isUnderInterface || wasUnder) return;
    // Start pauses, as Escape does, and skips nothing: the pause menu takes it, maybe in a later frame.
    const bool padSkips = Input::AnyPressed(ControllerType::Joystick) && !Input::Pressed(PadButton::Start);
    if (Input::Pressed(Key::Space) || Input::Pressed(MouseButton::Left) || padSkips) RequestSkip();
}

// Under a page or a window the bars draw beneath the interface, offer no skip and catch no tap.
void UICinematicOverlay::LayUnderInterface(bool under) {
    const UIManager* interface = UIManager::Instance();
    const Canvas* interfaceCanvas = interface ? interface->Object().Get<Canvas>() : nullptr;
    Object().Get<Canvas>()->order = under && interfaceCanvas ? interfaceCanvas->order - 1 : m_order;
    m_skipButton->Object().SetActive(m_skippable && !under);
    m_hintGroup->Object().SetActive(!under);
}

void UICinematicOverlay::RequestSkip() {
    if (m_skippable && !m_isUnderInterface && Clock::UnscaledTime() >= m_acceptInputAt) m_skipRequested = true;
}

} // namespace pimlet
