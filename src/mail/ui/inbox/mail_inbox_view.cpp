/*
 * Shows received letters or sent copies as a list beside a reader for the selected one.
 * RefreshInbox is the centre: it copies the current tab's mail into m_listed, fills the rows from
 * it, and selects the remembered letter again. Row i stands for m_listed[i], while each tab
 * remembers its selection by letter id, so the selection survives when letters come or go. Mouse,
 * keyboard and gamepad meet in the same paths, SetTab and Select. Deleting and marking as read go
 * out through the mail client, whose changes then bring the view back to RefreshInbox.
 */
#include "mail/ui/inbox/mail_inbox_view.h"

#include "engine/audio/audio.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "mail/client/mail_client.h"
#include "mail/mail_limits.h"
#include "mail/ui/kit/mail_key_hint.h"
#include "mail/ui/mail_texts.h"
#include "mail/ui/ui_mail_page.h"
#include "ui/hud/ui_hud_shortcut_button.h"
#include "ui/ui_gamepad.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

namespace Colors = MailColors;
using Kit = MailUiKit;
using MailTexts::L;
using enum MailUiKit::Face;

constexpr float LIST_WIDTH = 585;
constexpr float HEADER_SPACING = 18; // as the kit's header has it
// Narrower than this beside the list, a letter is hard to read: the list goes above it instead.
constexpr float READER_WIDTH = 720;
constexpr float TAB_FADE = 0.18f;
constexpr MailButtonColors TAB{Colors::WhiteTint(0), Colors::WhiteTint(0.07f), Colors::WhiteTint(0.12f)};
constexpr MailButtonColors TAB_SELECTED{Colors::Panel, {0.23f, 0.26f, 0.31f, 1}, {0.15f, 0.17f, 0.21f, 1}};
// Half the way is needed before a tilt counts, so a stick that rests a little off centre moves
// nothing.
constexpr float MOVE_DEAD_ZONE = 0.5f;
constexpr double FIRST_REPEAT = 0.4, NEXT_REPEATS = 0.15;

} // namespace

MailInboxView::MailInboxView(UIMailPage& page) : MailView(page, "Inbox") {
    BuildHeader();
    const Widget& body = Kit::Node("Body", Kit::Well(Panel(), 0));
    Kit::Fill(body);
    StackLayout& columns = Kit::Row(body, 30);
    // Wrapping is what puts the list above the reader when the two preferred widths do not fit
    // side by side.
    columns.expandHeight = columns.wrap = true;
    m_bodyGroup = &body.Object().Add<CanvasGroup>();

    const Widget& left = Kit::Node("Left", body);
    Kit::Size(left, LIST_WIDTH, Widget::UNSET);
    Kit::Column(left, 18);
    m_countBelow = &Kit::Line("Count", left, {21, Colors::TextMuted, Regular, Align::Right});
    // The count has two labels with the same text, this one and the one in the header. LayoutPanel
    // shows at most one of them.
    m_countBelow->Object().SetActive(false);
    BuildTabs(left);
    m_listRoot = &Kit::Scroller("List", left, 12);
    m_listRoot->scrollbar = &Kit::BuildListScrollbar(*m_listRoot);

    m_reader.emplace(body);
    Widget::Of(m_reader->Object()).preferredSize.x = READER_WIDTH;
    m_reader->ReplyWanted.Connect(this, &MailInboxView::OnReplyClicked);
    m_reader->DeleteConfirmed.Connect(this, &MailInboxView::OnDeleteConfirmed);
    BuildEmptyState(body);
}

void MailInboxView::BuildHeader() {
    const Widget& header = Kit::Header(Panel(), "mail.inbox_title");
    // The kit builds the title, and it is looked up because LayoutPanel has to measure it.
    m_title = header.Object().FindChild("Title")->Get<Label>();
    m_countLabel = &Kit::Caption("Count", header, {21, Colors::TextMuted});
    m_countLabel->padding.right = 6;

    m_newLetterButton =
        &Kit::TextButton("NewLetter", header, {Kit::ButtonStyle::Primary, Kit::HEADER_HEIGHT, MailIcon::Plus});
    Kit::Localize(*m_newLetterButton, "mail.new_letter");
    m_newLetterButton->Clicked.Connect(this, [this] { m_page.ShowPicker(true); });
    // Update submits this button for the same key and pad button.
    MailKeyHint::Attach(*m_newLetterButton, "n", "pad_y");
    Kit::CloseButton(header).Clicked.Connect(&m_page, &UIMailPage::Close);
}

void MailInboxView::BuildTabs(const Component& parent) {
    const Image& tabs = Kit::Box("Tabs", parent, Colors::Faint, Kit::ROW_RADIUS);
    Kit::Size(tabs, Widget::UNSET, 66);
    Kit::Row(tabs, 6, Insets::All(6)).expandHeight = true;
    BuildTab(tabs, Received, "mail.tab_received", MailIcon::Tray);
    BuildTab(tabs, Sent, "mail.tab_sent", MailIcon::Send);
    MailKeyHint::Attach(*m_tabs[Received].button, "", "pad_lb");
    MailKeyHint::Attach(*m_tabs[Sent].button, "", "pad_rb");

    m_receivedBadge = &Kit::Box("Badge", *m_tabs[Received].button, Colors::Unread, Image::ROUND);
    Kit::Size(*m_receivedBadge, Widget::UNSET, 27);
    Kit::Row(*m_receivedBadge, 0, {11, 11});
    m_receivedBadgeText = &Kit::Caption("Count", *m_receivedBadge, {18, Color::White(), Bold, Align::Center});
}

void MailInboxView::BuildTab(const Component& parent, Tab tab, std::string key, MailIcon icon) {
    Image& box = Kit::Box(tab == Sent ? "Sent" : "Received", parent, TAB.normal, Kit::BUTTON_RADIUS);
    Kit::FillWidth(box);
    Kit::Row(box, 10, {12, 12}).align = Align::Center;

    // Kept by tab, so that ApplyTabLook can recolour the button, icon and label later.
    TabView& view = m_tabs[tab];
    view.button = &Kit::AddButton(box, TAB);
    view.button->Clicked.Connect(this, [this, tab] { SetTab(tab); });
    view.icon = &Kit::Icon("Icon", box, icon, Colors::TextSecondary, 24);
    view.label = &Kit::Caption("Label", box, {22, Colors::TextSecondary, Bold});
    Kit::Localize(*view.label, std::move(key));
}

void MailInboxView::BuildEmptyState(const Component& parent) {
    m_emptyRoot = &Kit::Node("Empty", parent);
    // Left out of the row's layout, so that it takes no column beside the list and the reader.
    m_emptyRoot->ignoreLayout = true;
    Kit::Column(*m_emptyRoot, 27, {60, 60}).align = Align::Center;
    m_emptyIcon = &Kit::Icon("Icon", *m_emptyRoot, MailIcon::Envelope, Colors::WhiteTint(0.16f), 108);
    m_emptyLabel = &Kit::Paragraph("Text", *m_emptyRoot, {25, Colors::TextMuted, Regular, Align::Center});
}

void MailInboxView::CreateItem() {
    const size_t index = m_items.size();
    // The index can be captured for good because rows are reused and never removed. A click
    // therefore selects whatever letter the row shows at that time.
    m_items.emplace_back(*m_listRoot->content).Root().Clicked.Connect(this, [this, index] { Select(index); });
}

// Moves to the received tab only if something there is unread, and otherwise leaves the tab as it
// was. The rows follow at the next RefreshInbox.
void MailInboxView::PreferUnread() {
    if (Mail() && Mail()->UnreadLetterCount() > 0) m_tab = Received;
    ScrollListToTop();
}

void MailInboxView::PreferNewestSent() {
    m_tab = Sent;
    // Without a remembered id the next refresh falls back to the first row, which is the newest
    // copy. The flag has that row play its arrival even though nothing else is animated.
    m_tabs[Sent].selectedId.reset();
    m_flashNewest = true;
    ScrollListToTop();
}

void MailInboxView::Relabel() {
    DisarmDelete();
    RefreshInbox(false);
}

// With animateNew the mail itself has changed: new rows play their arrival and the scroll position
// stays. Without it the view was opened, switched or relabelled, and the selected row is scrolled
// into sight.
void MailInboxView::RefreshInbox(bool animateNew) {
    const MailClient* mail = Mail();
    if (!mail) return;
    m_listed = m_tab == Sent ? std::vector<ListedLetter>(mail->SentLetters().begin(), mail->SentLetters().end())
                             : std::vector<ListedLetter>(mail->Letters().begin(), mail->Letters().end());
    FillRows(animateNew);
    ShowCounts();
    ApplyTabLook();

    const bool empty = m_listed.empty();
    // An empty list says nothing while the server's letters cannot be read.
    m_emptyLabel->SetText(L(mail->IsMailOff() ? "mail.off" : m_tab == Sent ? "mail.sent_empty" : "mail.empty"));
    m_emptyIcon->sprite = SpriteOf(m_tab == Sent ? MailIcon::Send : MailIcon::Envelope);
    m_emptyRoot->Object().SetActive(empty);
    m_reader->Object().SetActive(!empty);
    m_listRoot->Object().SetActive(!empty);
    // Forgets the id, so the next letter to arrive in this tab is selected as the first row.
    if (empty) return m_tabs[m_tab].selectedId.reset();

    // The remembered letter may have been deleted or have aged away, and then the first row takes
    // its place.
    const size_t selected = SelectedIndex().value_or(0);
    Select(selected);
    // A change of the mail leaves the list where the player has scrolled it.
    if (!animateNew) m_listRoot->Reveal(m_items[selected].Root().GetWidget());
}

void MailInboxView::FillRows(bool animateNew) {
    while (m_items.size() < m_listed.size()) CreateItem();
    // The set is rebuilt from what is listed now, so ids of letters that are gone do not pile up.
    // If 1 and 2 were seen and the list now holds 3 and 2, only 3 is new. Ids are noted without
    // animateNew too, so those rows do not play later.
    const std::set<int> seenBefore = std::exchange(m_tabs[m_tab].seenIds, {});
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].Root().Object().SetActive(i < m_listed.size());
        // Spare rows from a longer list stay hidden and wait to be used again.
        if (i >= m_listed.size()) continue;
        const int id = m_listed[i].id;
        m_items[i].Fill(m_listed[i]);
        m_tabs[m_tab].seenIds.insert(id);
        if ((animateNew && !seenBefore.contains(id)) || (m_flashNewest && i == 0)) m_items[i].PlayArrival();
    }
    m_flashNewest = false;
}

void MailInboxView::ShowCounts() {
    const int unread = Mail()->UnreadLetterCount();
    m_receivedBadge->Object().SetActive(unread > 0);
    m_receivedBadgeText->SetText(std::to_string(unread));
    // No count while mail is off: nobody knows how many letters there are.
    std::string count = Mail()->IsMailOff() ? ""
                        : m_tab == Sent     ? L("mail.sent_count", m_listed.size(), MailLimits::SENT_LETTER_DAYS)
                                            : L("mail.letter_count", m_listed.size(), MailLimits::MAX_MAILBOX_LETTERS);
    // Has to come before the next line, which moves the text away.
    m_countBelow->SetText(count);
    m_countLabel->SetText(std::move(count));
}

// The count gives way to the title: beside it while both fit, the title at its smallest, else on a line above the
// tabs. The title and the count share what the header's buttons leave, so that room is the same either way.
void MailInboxView::LayoutPanel() {
    // The base lays out the panel first, as the widths read below come from that layout.
    MailView::LayoutPanel();
    const bool beside = m_countLabel->Object().IsActiveSelf();
    const auto width = [&](const Label& label) { return label.GetWidget().RectIn(Panel()).Width(); };
    // With the header's count hidden, the title has already taken its room. Adding the count only
    // when it is shown gives the same sum both times, so the choice does not flip back and forth.
    const float room = width(*m_title) + (beside ? width(*m_countLabel) + HEADER_SPACING : 0);
    // The title's width if shrunk to its smallest size: 400 wide at size 40 with a minimum of 28
    // needs 280. With 18 between and a count of 120 that makes 418, which fits a room of 438 but
    // not one of 400.
    const float titleNeeds = m_title->PreferredSize().x * m_title->style.minSize / m_title->style.size;
    const bool fits = titleNeeds + HEADER_SPACING + m_countLabel->PreferredSize().x <= room;
    const bool counted = !m_countLabel->Text().empty();
    m_countLabel->Object().SetActive(counted && fits);
    m_countBelow->Object().SetActive(counted && !fits);
}

void MailInboxView::ApplyTabLook() {
    for (const TabView& tab : m_tabs) {
        // Compares addresses, so the loop must go over the tabs by reference.
        const bool selected = &tab == &m_tabs[m_tab];
        tab.button->Object().Get<MailButtonFeedback>()->SetColors(selected ? TAB_SELECTED : TAB);
        tab.label->color = tab.icon->color = selected ? Colors::Accent : Colors::TextSecondary;
    }
}

void MailInboxView::SetTab(Tab tab) {
    // Choosing the tab already shown does nothing, or the body would fade in again and an armed
    // delete would be dropped.
    if (std::exchange(m_tab, tab) == tab) return;
    ScrollListToTop();
    DisarmDelete();
    RefreshInbox(false);
    // A fade still running from a quick earlier switch would work against the new one on the same
    // alpha.
    Tween::KillAll(m_bodyGroup.Get());
    m_bodyGroup->alpha = 0;
    CanvasTween::Fade(*m_bodyGroup, 1, TAB_FADE).Unscaled();
}

void MailInboxView::ScrollListToTop() {
    // Stopped first, or the motion left from a swipe would carry the list away from the top again.
    m_listRoot->StopMoving();
    m_listRoot->content->position = {};
}

std::optional<size_t> MailInboxView::SelectedIndex() const {
    for (size_t i = 0; i < m_listed.size(); ++i) {
        // With nothing remembered the optional equals no id, and the result is empty.
        if (m_listed[i].id == m_tabs[m_tab].selectedId) return i;
    }
    return std::nullopt;
}

// The index must lie within m_listed. Arrow keys, clicks and refreshes all end here, so any way of
// selecting an unread letter opens it and marks it as read.
void MailInboxView::Select(size_t index) {
    const ListedLetter& letter = m_listed[index];
    m_tabs[m_tab].selectedId = letter.id;
    for (size_t i = 0; i < m_items.size(); ++i) m_items[i].Highlight(i == index);
    m_reader->Show(letter);
    // Copies are skipped because their read mark tells what the recipient did, not what this
    // player did.
    if (letter.sent || letter.read || !Mail()) return;

    Audio::PlayOneShot("Mail/Unfold");
    Mail()->MarkLetterRead(letter.id); // last, because it has the list refreshed
}

void MailInboxView::Update() {
    // Taken before the other keys are looked at, so the held direction and its timer stay right
    // even in a frame where another key wins. One action at most is carried out per frame, and the
    // reader gets its turn only when none was.
    const int move = TakeVerticalMove();
    if (Input::Pressed(Key::Tab)) {
        // Submitting the tab's button takes the same path as a click on it, through Clicked to
        // SetTab.
        m_tabs[m_tab == Sent ? Received : Sent].button->Submit();
    } else if (Input::Pressed(Key::Left) || Input::Pressed(UIGamepad::TAB_LEFT_ACTION)) {
        m_tabs[Received].button->Submit();
    } else if (Input::Pressed(Key::Right) || Input::Pressed(UIGamepad::TAB_RIGHT_ACTION)) {
        m_tabs[Sent].button->Submit();
    } else if (UIHudShortcutButton::WasLetterTyped(Key::N) || Input::Pressed(PadButton::North)) {
        m_newLetterButton->Submit();
    } else if (move != 0) {
        MoveSelection(move);
    } else if (!m_listed.empty()) {
        m_reader->Update();
    }
}

// 1 for down the list. A held direction moves once, and then again and again after a pause.
int MailInboxView::TakeVerticalMove() {
    const float tilt = Input::Axis(InputConsts::Action::UIVertical);
    // A tilt of -0.8 gives 1, which is down the list, 0.8 gives -1, and 0.3 gives 0.
    const int move = (tilt < -MOVE_DEAD_ZONE) - (tilt > MOVE_DEAD_ZONE);
    const bool isNew = std::exchange(m_heldMove, move) != move;
    if (!isNew && Clock::UnscaledTime() < m_nextMoveTime) return 0;
    // A direction held from 10 s on moves at 10, at 10.4 and then at 10.55, as the frames allow.
    // Letting go or turning round counts as new, so the next push moves at once.
    m_nextMoveTime = Clock::UnscaledTime() + (isNew ? FIRST_REPEAT : NEXT_REPEATS);
    return move;
}

void MailInboxView::MoveSelection(int direction) {
    const std::optional<size_t> from = SelectedIndex();
    // With nothing selected, either direction starts at the first row.
    const int to = from ? static_cast<int>(*from) + direction : 0;
    // The selection stops at both ends and does not wrap, and no sound is played there.
    if (to < 0 || to >= std::ssize(m_listed)) return;
    UIManager::PlayHoverSound();
    Select(to);
    m_listRoot->Reveal(m_items[to].Root().GetWidget());
}

void MailInboxView::OnReplyClicked() {
    // Goes to the other person's house in either tab: the writer of a letter, or the recipient of
    // a copy.
    if (const auto index = SelectedIndex()) m_page.ShowCompose(m_listed[*index].houseId, UIMailPage::Origin::Inbox);
}

void MailInboxView::OnDeleteConfirmed() {
    // The id is taken out before the client is called, so the refresh that follows finds no
    // selection and picks the first row. A second confirmation finds no id and does nothing.
    const std::optional<int> id = std::exchange(m_tabs[m_tab].selectedId, std::nullopt);
    if (!id || !Mail()) return;
    ScrollListToTop(); // where the next letter to be selected is
    if (m_tab == Sent) return Mail()->RemoveSentLetter(*id);
    Mail()->DeleteLetter(*id);
}

} // namespace pimlet
