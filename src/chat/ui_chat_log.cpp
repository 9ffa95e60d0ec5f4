/*
 * Keeps two lists of chat lines: a main one, seen while the log is open, and a temporary one,
 * whose panel takes over while it is closed. The Add methods turn a message into rich text and put
 * it in both, or, for a notice that asks for it, in the temporary list alone. TryFadeIn and
 * FadeOut switch between the two by way of m_shown. Temporary lines age by unscaled time in
 * OnUpdate, and both lists are laid out in OnLateUpdate. Initialize fills the pools and sets the
 * instance that Post depends on.
 */
#include "chat/ui_chat_log.h"

#include "chat/chat_manager.h"
#include "core/localization/l10n.h"
#include "engine/base/process_wide.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/bidi.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr std::string_view OWN_NAME_COLOR = "#FFC940";
constexpr std::string_view ACTION_COLOR = "#E0B8FF";
constexpr std::string_view ANNOUNCEMENT_LABEL_COLOR = "#FF9A5C";
constexpr std::string_view ANNOUNCEMENT_COLOR = "#FFE08A";
constexpr std::string_view SYSTEM_COLOR = "#C9CED6";
constexpr std::string_view DIVIDER_COLOR = "#8C96A3";
constexpr int TEMP_MAX_LINES = 9;
constexpr float FADE_IN_DURATION = 0.3f;

// For a notice that comes before there is a chat manager to ask.
constexpr float EARLY_NOTICE_DURATION = 8;

ProcessWide<Ref<UIChatLog>> s_instance;

float DisplayDuration(std::string_view text, float fallback) {
    const ChatManager* chat = ChatManager::Instance();
    return chat ? chat->GetMessageDisplayDuration(text) : fallback;
}

std::string MarkIfOwn(const std::string& name, bool isOwn) {
    return isOwn ? fmt::format("<color={}>{}</color>", OWN_NAME_COLOR, name) : name;
}

// Counts line breaks, not lines wrapped for width. A text of nine lines has eight breaks and gives
// nothing; one of twelve is cut at its ninth break, keeps nine lines and gets the note as a tenth.
std::optional<std::string> TryCutForTemp(std::string_view text) {
    int lines = 0;
    for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n', end + 1)) {
        if (++lines < TEMP_MAX_LINES) continue;
        return fmt::format("{}\n<i><color={}><size=85%>… {}</size></color></i>", text.substr(0, end), SYSTEM_COLOR,
                           L10n::Get("UI", "chat.temp_more", "Open the chat to read it all"));
    }
    return std::nullopt;
}

} // namespace

UIChatLog* UIChatLog::Instance() {
    return s_instance->Get();
}

void UIChatLog::Post(std::string_view message, bool tempOnly, bool timed) {
    // A notice posted while there is no log is dropped.
    if (UIChatLog* log = Instance()) log->AddCustomMessage(message, tempOnly, timed);
}

void UIChatLog::Describe(Fields& fields) {
    fields.Required("main", m_main).Required("canvasGroup", m_canvasGroup);
    fields.Required("temp", m_temp).Required("tempPanel", m_tempPanel);
    fields.Required("frame", m_frame).Required("frameInput", m_frameInput)("framePadding", m_framePadding);
    fields("timeDividerMinInterval", m_timeDividerMinInterval);
}

void UIChatLog::Initialize() {
    // A repeated call must not fill the pools again or close an open log.
    if (Instance() == this) return;
    *s_instance = this;
    m_main.FillPool();
    m_temp.FillPool();
    FadeOut();
}

void UIChatLog::AddCustomMessage(std::string_view message, bool tempOnly, bool timed) {
    const bool isOneLine = message.find('\n') == message.npos;
    const std::string text = fmt::format("{}<color={}>{}", isOneLine ? "<i>" : "", SYSTEM_COLOR, message);
    // Asked for the bare message, before the tags would add to its length.
    const float duration = DisplayDuration(message, EARLY_NOTICE_DURATION);
    // Leaves before the time divider, which goes into the main list and would stand there with no
    // line beneath it.
    if (tempOnly) return AddTempLine(text, duration);
    if (timed) TryAddTimeDivider();
    AddLine(text, duration);
}

void UIChatLog::AddMessage(const std::string& userName, std::string_view message, float displayDuration, bool isOwn) {
    TryAddTimeDivider();
    // Each runs its own way: a name or a line that runs right to left turns neither the other nor the colon round.
    AddLine(fmt::format("<b>{}</b> {}", MarkIfOwn(IsolateDirection(userName) + ":", isOwn), IsolateDirection(message)),
            displayDuration);
    // Raised for the player's own lines as well, so a listener has to tell them apart by the name,
    // as UIChatMobile does.
    PlayerMessageAdded(userName);
}

void UIChatLog::AddActionMessage(const std::string& userName, std::string_view action, float displayDuration,
                                 bool isOwn) {
    TryAddTimeDivider();
    AddLine(fmt::format("<i><color={}>* <b>{}</b> {}</color></i>", ACTION_COLOR,
                        MarkIfOwn(IsolateDirection(userName), isOwn), action),
            displayDuration);
    PlayerMessageAdded(userName);
}

// Does not raise PlayerMessageAdded, so an announcement leaves the unread dot on a phone as it is.
// Its label takes up the first of the lines that the temporary list allows.
void UIChatLog::AddAnnouncement(std::string_view message) {
    TryAddTimeDivider();
    AddLine(fmt::format("<b><color={}><size=80%><uppercase>{}</uppercase></size></color></b>\n"
                        "<b><size=115%><color={}>{}</color></size></b>",
                        ANNOUNCEMENT_LABEL_COLOR, L10n::Get("UI", "chat.announcement", "Announcement"),
                        ANNOUNCEMENT_COLOR, message),
            TEMP_MAX_DURATION);
}

// False means the log was already shown and nothing was refreshed; UIChatMobile then refreshes it
// itself.
bool UIChatLog::TryFadeIn() {
    if (m_shown) return false;
    m_shown = true;
    m_tempPanel->SetActive(false);
    m_canvasGroup->Object().SetActive(true);
    // A log opened again would otherwise start at the alpha it had when it closed.
    m_canvasGroup->alpha = 0;
    CanvasTween::Fade(*m_canvasGroup, 1, FADE_IN_DURATION).Unscaled();
    RefreshLayout(true);
    return true;
}

// Hides the log at once, without a tween, and gives its place back to the temporary lines.
void UIChatLog::FadeOut() {
    m_shown = false;
    // A fade-in still running would go on changing the alpha of the hidden log.
    Tween::KillAll(m_canvasGroup.Get());
    m_canvasGroup->Object().SetActive(false);
    m_frame->Object().SetActive(false);
    m_tempPanel->SetActive(true);
}

Widget& UIChatLog::Panel() const {
    return m_canvasGroup->GetWidget();
}

Widget& UIChatLog::TempPanel() const {
    return Widget::Of(*m_tempPanel);
}

Widget* UIChatLog::Frame() const {
    return m_frame->Object().IsActive() ? &m_frame->GetWidget() : nullptr;
}

void UIChatLog::OnEnable() {
    RefreshLayout(true);
}

void UIChatLog::OnUpdate() {
    m_temp.Fade(Clock::UnscaledTime());
}

void UIChatLog::OnLateUpdate() {
    // UpdateFrame switches the frame on, so running it for a closed log would bring back the
    // backing that FadeOut has hidden.
    if (m_shown) UpdateFrame();
    m_main.LayOut();
    m_temp.LayOut();
}

void UIChatLog::AddLine(const std::string& text, float displayDuration) {
    m_main.AddMainLine(text, false);
    AddTempLine(text, displayDuration);
}

void UIChatLog::AddTempLine(const std::string& text, float displayDuration) {
    const std::optional<std::string> cut = TryCutForTemp(text);
    // A cut text is quicker to read than the whole, so its time is asked for anew. The given
    // duration serves if there is no chat manager.
    m_temp.Add(cut.value_or(text), Clock::UnscaledTime(),
               cut ? DisplayDuration(*cut, displayDuration) : displayDuration);
}

void UIChatLog::TryAddTimeDivider() {
    // Measured from the last divider, not from the last line. With an interval of 300 s and a
    // divider at 1000, a line at 1200 gets none and one at 1310 does.
    if (Clock::UnscaledTime() - m_lastTimeDividerTime < m_timeDividerMinInterval) return;
    m_lastTimeDividerTime = Clock::UnscaledTime();
    m_main.AddMainLine(fmt::format("<align=center><size=80%><color={}>──────  {}  ──────", DIVIDER_COLOR,
                                   Clock::LocalNow().Format("HH:mm")),
                       true);
}

void UIChatLog::UpdateFrame() {
    Widget& frame = m_frame->GetWidget();
    const Widget& parent = *frame.Parent();
    Rect bounds = Panel().RectIn(parent);

    // The field shares the backing when it stands right under the log, and not where the log is raised above other
    // things, as over a phone's touch controls.
    const CanvasGroup* inputGroup = m_frameInput->Object().Get<CanvasGroup>();
    const Rect input = m_frameInput->RectIn(parent);
    // With a padding of 8, a gap of up to 16 still counts as under, and so does an overlap.
    const bool isUnder = bounds.min.y - input.max.y <= 2 * m_framePadding;
    if (isUnder && m_frameInput->Object().IsActive() && (!inputGroup || inputGroup->alpha > 0.01f)) {
        // Grows the frame to take in the field with padding around it. Sides where the log reaches
        // further stay as they were.
        bounds = {glm::min(bounds.min, input.min - m_framePadding), glm::max(bounds.max, input.max + m_framePadding)};
    }

    // The bounds are in the parent's own coordinates, but the position counts from its lower left
    // corner. With that corner at (-960, -540), bounds that start at (-940, -500) are placed at
    // (20, 40).
    frame.Place(Align::BottomLeft, bounds.min - parent.LocalRect().min, bounds.Size());
    // Copies the group's alpha, so the backing fades in together with the log.
    m_frame->tint.a = m_canvasGroup->alpha;
    m_frame->Object().SetActive(true);
}

} // namespace pimlet
