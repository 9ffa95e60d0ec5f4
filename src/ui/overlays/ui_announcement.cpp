#include "ui/overlays/ui_announcement.h"

#include "chat/chat_text.h"
#include "chat/ui_chat_log.h"
#include "core/localization/l10n.h"
#include "engine/audio/audio.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/content/object_template.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr const char* SOUND = "event:/UI/Announcement";
constexpr const char* FALLBACK_SOUND = "event:/UI/Notification";
constexpr float TOP_MARGIN = 96, DROP = 24;
// The toasts stand at both sides of the top, under the shortcut buttons, each within this far of its edge, and end
// this far down. The banner stands between them, or under them on a screen too narrow to leave it this much room.
constexpr float TOAST_COLUMN = 500, UNDER_TOASTS = 300, NARROWEST = 600;
constexpr float WIDTH = 940, SIDE_MARGIN = 30;
constexpr float FADE_IN = 0.25f, FADE_OUT = 0.6f;
constexpr float BASE_DURATION = 4, DURATION_PER_CHARACTER = 0.06f, MIN_DURATION = 6, MAX_DURATION = 14;

ProcessWide<Ref<UIAnnouncement>> s_instance;

// Whether a page stands over the HUD, with its title and tabs where the banner stands.
bool IsPageOverHud() {
    if (!UIManager::IsInstanced()) return false;
    const UIManager& ui = *UIManager::Instance();
    using enum PageId;
    return ui.IsCurrentPage(PAUSE) || ui.IsCurrentPage(SETTINGS) || ui.IsCurrentPage(ACHIEVEMENTS) ||
           ui.IsCurrentPage(MAIL);
}

} // namespace

void UIAnnouncement::Show(std::string_view message) {
    if (IsBlank(message)) return;
    if (UIChatLog* log = UIChatLog::Instance()) log->AddAnnouncement(message);
    Audio::PlayOneShot(Audio::HasEvent(SOUND) ? SOUND : FALLBACK_SOUND);
    if (!*s_instance) {
        SceneObject& banner = ObjectTemplate::Named("AnnouncementBanner").Instantiate();
        banner.KeepAcrossScenes();
        *s_instance = banner.Get<UIAnnouncement>();
    }
    (*s_instance)->Display(message);
}

float UIAnnouncement::DurationOf(std::string_view message) {
    return std::clamp(BASE_DURATION + DURATION_PER_CHARACTER * static_cast<float>(Utf16Length(message)), MIN_DURATION,
                      MAX_DURATION);
}

void UIAnnouncement::Describe(Fields& fields) {
    fields.Required("panel", m_panel)
        .Required("group", m_group)
        .Required("label", m_label)
        .Required("message", m_message);
}

void UIAnnouncement::Display(std::string_view message) {
    // In the chat's lettering, as the copy in the chat log is.
    if (const UIChatLog* log = UIChatLog::Instance(); log && log->Font())
        m_label->style.font = m_message->style.font = *log->Font();
    Relabel();
    // A server may send more than the banner was made for.
    m_message->SetText(ShortenUtf16(message, ChatText::MAX_ANNOUNCEMENT_LENGTH));
    m_hideTime = Clock::UnscaledTime() + DurationOf(message);
    m_panel->Object().SetActive(true);
}

void UIAnnouncement::Relabel() {
    m_label->SetText(L10n::Get(L10n::UI, "chat.announcement", "Announcement"));
    m_labelVersion = L10n::Version();
}

// A window asks for the player's eyes first, and the banner would stand over it or the title; the player list, held
// open for a look, has its title and first rows where the banner stands, and a page over the HUD its title and tabs.
// The banner waits, with the rest of its time, until they are gone.
void UIAnnouncement::OnUpdate() {
    if (m_labelVersion != L10n::Version()) Relabel(); // the language changed while it showed
    const UiHudPage* hud = UiHudPage::Find();
    const bool waiting = ModalWindow::IsAnyOpen() || (hud && hud->IsPlayerListOpen()) || IsPageOverHud();
    const bool due = Clock::UnscaledTime() < m_hideTime;
    if (waiting && due) m_hideTime += Clock::UnscaledDeltaTime();
    if (!waiting && due) m_panel->Object().SetActive(true);
    if (!m_panel->Object().IsActiveSelf()) return;
    const bool showing = due && !waiting;
    float& alpha = m_group->alpha;
    alpha = MoveTowards(alpha, showing ? 1.0f : 0.0f, Clock::UnscaledDeltaTime() / (showing ? FADE_IN : FADE_OUT));
    const float screen = Canvas::OverlaySize().x, between = screen - 2 * TOAST_COLUMN;
    const bool isBetween = between >= NARROWEST;
    m_panel->size.x = std::min(WIDTH, isBetween ? between : screen - 2 * SIDE_MARGIN);
    m_panel->position.y = (1 - alpha) * DROP - (isBetween ? TOP_MARGIN : UNDER_TOASTS);
    if (!showing && alpha <= 0) m_panel->Object().SetActive(false);
}

} // namespace pimlet
