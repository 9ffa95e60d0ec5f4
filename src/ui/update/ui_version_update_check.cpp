/*
 * Turns pointer events into hover and press states, eases both towards their targets in each
 * frame, and paints the badge from them. A left click starts a check with the updater, whose
 * answer comes back later through a callback. A newer version opens a popup of the interface
 * manager, while the other results float up as a short text that fades away.
 */
#include "ui/update/ui_version_update_check.h"

#include "core/localization/l10n.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

using CheckResult = WindowsGameUpdater::CheckResult;

constexpr float HOVER_BRIGHTEN = 0.12f, HOVER_SCALE = 1.1f, HOVER_FADE_SPEED = 8;
constexpr float PRESS_SCALE = 0.92f, PRESS_SPEED = 20;
constexpr float CHECKING_TEXT_ALPHA = 0.45f;
constexpr float FLOAT_DURATION = 1.8f, FLOAT_RISE = 26, FLOAT_GAP = 6, FLOAT_INDENT = 4;

} // namespace

void UIVersionUpdateCheck::Describe(Fields& fields) {
    fields.Required("background", m_background).Required("text", m_text).Required("floatingText", m_floatingText);
}

void UIVersionUpdateCheck::OnCreate() {
    m_backgroundColor = m_background->color;
    m_textColor = m_text->color;
    // With no address to ask, the badge neither blocks the pointer nor connects a handler, so it
    // stays at rest.
    m_background->blocksPointer = CanCheck();
    if (!CanCheck()) return;

    PointerEntered.Connect(this, [this](const PointerEvent&) {
        m_hovered = true;
        UIManager::PlayHoverSound();
    });
    PointerExited.Connect(this, [this](const PointerEvent&) { m_hovered = false; });
    PointerDown.Connect(this, [this](const PointerEvent& event) { m_pressed |= event.button == MouseButton::Left; });
    PointerUp.Connect(this, [this](const PointerEvent& event) { m_pressed &= event.button != MouseButton::Left; });
    PointerClicked.Connect(this, [this](const PointerEvent& event) {
        if (event.button == MouseButton::Left) Check();
    });
}

void UIVersionUpdateCheck::OnUpdate() {
    m_highlight = MoveTowards(m_highlight, m_hovered ? 1.0f : 0.0f, HOVER_FADE_SPEED * Clock::UnscaledDeltaTime());
    // Both flags are needed, so dragging off a held badge lets it spring back. At 20 per second
    // the full way takes 0.05 seconds, whatever the time scale.
    m_press = MoveTowards(m_press, m_hovered && m_pressed ? 1.0f : 0.0f, PRESS_SPEED * Clock::UnscaledDeltaTime());
    Refresh();
}

void UIVersionUpdateCheck::OnDisable() {
    m_hovered = m_pressed = false;
    m_highlight = m_press = 0;
    // Stopping the routine skips its own last step, so the text has to be cleared here.
    m_floatRoutine.Stop();
    m_floatingText->SetText("");
    Refresh();
}

void UIVersionUpdateCheck::Refresh() {
    const float brighter = HOVER_BRIGHTEN * m_highlight;
    // The two scales multiply: fully hovered and pressed gives 1.1 * 0.92 = 1.012, about the size
    // at rest.
    GetWidget().swell = Lerp(1.0f, HOVER_SCALE, m_highlight) * Lerp(1.0f, PRESS_SCALE, m_press);
    m_background->color.a = Clamp01(m_backgroundColor.a + brighter);
    m_text->color.a = WindowsGameUpdater::IsChecking() ? CHECKING_TEXT_ALPHA : Clamp01(m_textColor.a + brighter);
}

void UIVersionUpdateCheck::Check() {
    const bool started =
        WindowsGameUpdater::CheckForUpdate([badge = Ref(this)](CheckResult result, const auto& latest, const auto&) {
            // The answer comes in a later frame, by when the badge may be gone.
            if (badge) badge->OnResult(result, latest ? latest->version : "");
        });
    if (started) UIManager::PlayClickSound();
}

void UIVersionUpdateCheck::OnResult(CheckResult result, const std::string& latestVersion) {
    if (result == CheckResult::UpdateAvailable) {
        // The popup belongs to the manager, so it opens even if the badge has been disabled
        // meanwhile; the floating text needs an active badge to run its routine.
        if (UIManager::IsInstanced()) UIManager::Instance()->OpenUpdateAvailablePopup(latestVersion);
    } else if (IsActiveAndEnabled()) {
        m_floatRoutine.Stop();
        m_floatRoutine = StartRoutine(Float(
            result == CheckResult::Failed ? L10n::Get(L10n::UI, "version.check_failed", "Couldn't check for updates")
                                          : L10n::Get(L10n::UI, "version.up_to_date", "Up to date")));
    }
}

Routine UIVersionUpdateCheck::Float(std::string text) {
    m_floatingText->SetText(std::move(text));
    const Vec2 start = GetWidget().position + Vec2(FLOAT_INDENT, GetWidget().Size().y * HOVER_SCALE + FLOAT_GAP);
    for (float t = 0; t < 1; t += Clock::UnscaledDeltaTime() / FLOAT_DURATION) {
        m_floatingText->GetWidget().position = start + Vec2(0, Eased(Ease::OutQuad, t) * FLOAT_RISE);
        // Fades in over the first tenth and out over the last four tenths: t = 0.05 and t = 0.8
        // both give half the alpha.
        m_floatingText->color = m_textColor.WithAlpha(m_textColor.a * Clamp01(std::min(t / 0.1f, (1 - t) / 0.4f)));
        co_await NextFrame();
    }
    m_floatingText->SetText("");
}

} // namespace pimlet
