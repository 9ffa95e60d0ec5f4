/*
 * Builds the neighbour list with its search field, and keeps both in step with who lives around.
 * RefreshPicker is the centre: typing, a timer, a change of language and the page's own events all
 * lead to it, and it fetches the residents, filters them by name and writes them into reused rows.
 * Rows and entries are tied together by index alone, so a click carries an index, which
 * PickRecipient turns into a house and hands to the page. Update must run each frame while the
 * list is shown, for the timer, the search field's focus and the step down into the list.
 */
#include "mail/ui/mail_picker_view.h"

#include "core/mobile_manager.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/canvas/text/bidi.h"
#include "engine/input/input.h"
#include "mail/ui/kit/mail_key_hint.h"
#include "mail/ui/mail_texts.h"
#include "mail/ui/ui_mail_page.h"
#include "ui/ui_gamepad.h"

namespace pimlet {
namespace {

namespace Colors = MailColors;
using Kit = MailUiKit;
using MailTexts::L;
using enum MailUiKit::Face;

constexpr Color ONLINE_COLOR{0.36f, 0.83f, 0.54f, 1};
constexpr Color OFFLINE_COLOR{0.29f, 0.32f, 0.36f, 1};
constexpr int MAX_SEARCH_LENGTH = 32;
constexpr float RING_ROOM = 7; // for the ring round a selected row, which the list would clip

} // namespace

MailPickerView::MailPickerView(UIMailPage& page) : MailView(page, "Picker") {
    BuildHeader();
    const Image& well = Kit::Well(Panel(), 24);
    BuildSearchField(well);

    m_pickerScroll = &Kit::Scroller("List", well, 12, Insets::All(RING_ROOM));
    // The negative inset widens the viewport by the same amount that the list was given as insets,
    // so the room for the ring is not taken from the rows.
    m_pickerScroll->Viewport().Stretch(Insets::All(-RING_ROOM));
    m_pickerScroll->scrollbar = &Kit::BuildListScrollbar(*m_pickerScroll);
    m_pickerEmpty = &Kit::Paragraph("Empty", *m_pickerScroll, {25, Colors::TextMuted, Regular, Align::Center});

    Kit::Localize(Kit::Line("Note", Panel(), {21, Colors::TextMuted}), "mail.picker_note");
}

void MailPickerView::BuildHeader() {
    const Widget& header = Kit::Node("Header", Panel());
    Kit::Size(header, Widget::UNSET, Kit::HEADER_HEIGHT);
    Kit::Row(header, 24);

    m_back = &Kit::TextButton("Back", header, {Kit::ButtonStyle::Secondary, Kit::HEADER_HEIGHT, MailIcon::ChevronLeft});
    Kit::Localize(*m_back, "mail.back_to_letters");
    // The page reads the Escape key itself, and its GoBack also goes from here to the inbox, so
    // key and button agree. Change one and the other has to follow.
    m_back->Clicked.Connect(&m_page, &UIMailPage::ShowInbox);
    MailKeyHint::Attach(*m_back, "esc", "pad_b");
    Kit::Title(header, "mail.picker_title");
    Kit::CloseButton(header).Clicked.Connect(&m_page, &UIMailPage::Close);
}

void MailPickerView::BuildSearchField(const Component& well) {
    const Image& box = Kit::Box("Search", well, Colors::WhiteTint(0.06f), Kit::ROW_RADIUS);
    Kit::Size(box, Widget::UNSET, 78);
    Kit::Row(box, 18, {24, 24});
    Kit::Outline(box, Colors::AccentTint(0.7f), Kit::ROW_RADIUS, 3);
    Kit::Icon("Icon", box, MailIcon::Search, Colors::TextMuted, 30);

    m_search = &Kit::Field("Field", box, {27, Colors::Text}, "mail.search_placeholder", Colors::TextMuted);
    m_search->SetLimit(MAX_SEARCH_LENGTH);
    // Each refresh also restarts the timer, so none comes from the clock until the typing has
    // paused for the whole interval.
    m_search->Changed.Connect(this, [this](const std::string&) { RefreshPicker(); });
    m_search->Submitted.Connect(this, [this](const std::string&) { OnSearchSubmitted(); });

    m_pickerCount = &Kit::Caption("Count", box, {21, Colors::TextMuted});
}

void MailPickerView::CreatePickerRow() {
    Image& box = Kit::Box("Owner", *m_pickerScroll->content, Colors::Faint, Kit::ROW_RADIUS);
    Kit::Size(box, Widget::UNSET, 96);
    Kit::Row(box, 21, {27, 24});

    PickerRow& row = m_pickerRows.emplace_back();
    row.Root = &Kit::AddButton(box, {Colors::Faint, Colors::AccentTint(0.16f), Colors::AccentTint(0.28f)},
                               {.hoverScale = 1, .pressedScale = 1});
    // The row was just added, so the first one captures 0, the second 1. It captures the index and
    // not the resident, because a refresh may put another neighbour in the same row.
    row.Root->Clicked.Connect(this, [this, entry = m_pickerRows.size() - 1] { PickRecipient(entry); });
    row.Dot = &Kit::Dot(box, OFFLINE_COLOR, 15);
    row.Name = &Kit::Line("Name", box, {27, Color::White(), Bold});
    row.Address = &Kit::Line("Address", box, {22, Colors::AccentText, Bold});
    Kit::FillWidth(*row.Address);
    row.Status = &Kit::Caption("Status", box, {21, Colors::TextMuted});

    // It only looks like a button: the whole row is one.
    const Image& write = Kit::Box("Write", box, Colors::WhiteTint(0.07f), Kit::BUTTON_RADIUS);
    Kit::Row(write, 9, {21, 21, 10, 10});
    Kit::Icon("Icon", write, MailIcon::Envelope, Colors::Text, 22);
    Kit::Localize(Kit::Caption("Label", write, {21, Colors::Text, Bold}), "mail.write");
}

// Without clearSearch the text and the scroll position stay, so that coming back from the editor
// finds the list as it was left.
void MailPickerView::Open(bool clearSearch) {
    if (clearSearch) {
        m_search->ShowText("");
        m_pickerScroll->content->position = {};
    }
    RefreshPicker();
    // A phone would raise its keyboard over the list, and a gamepad needs its selection on a
    // control of the list, so neither gets the focus here.
    if (!MobileManager::IsMobilePlatform() && !UIGamepad::IsActive()) m_search->Focus();
}

void MailPickerView::RefreshPicker() {
    m_nextPickerRefresh = Clock::UnscaledTime() + PICKER_REFRESH_INTERVAL;
    const std::string query = Trim(m_search->Text());
    m_pickerEntries = MailAddresses::Neighbours();
    // Counted before the filter, to tell "nobody matches" from "there are no neighbours" below.
    const size_t residents = m_pickerEntries.size();
    std::erase_if(m_pickerEntries, [&](const auto& entry) { return !ContainsIgnoreCase(entry.Name, query); });

    while (m_pickerRows.size() < m_pickerEntries.size()) CreatePickerRow();
    // Runs over all rows, not just the entries, to hide the surplus. With 10 rows and 4 matches,
    // rows 0 to 3 are filled and rows 4 to 9 are switched off.
    for (size_t i = 0; i < m_pickerRows.size(); ++i) {
        const PickerRow& row = m_pickerRows[i];
        row.Root->Object().SetActive(i < m_pickerEntries.size());
        if (i >= m_pickerEntries.size()) continue;
        const MailAddresses::Resident& entry = m_pickerEntries[i];
        row.Name->SetText(IsolateDirection(entry.Name)); // every name starts at the left, whichever way it runs
        row.Address->SetText(entry.Address);
        row.Dot->color = entry.Online ? ONLINE_COLOR : OFFLINE_COLOR;
        row.Status->SetText(entry.Online ? L("mail.online") : "");
    }

    m_pickerCount->SetText(L("mail.resident_count", m_pickerEntries.size(), residents));
    m_pickerEmpty->Object().SetActive(m_pickerEntries.empty());
    m_pickerEmpty->SetText(residents > 0 ? L("mail.picker_none", query) : L("mail.picker_empty"));
}

void MailPickerView::Update() {
    if (Clock::UnscaledTime() >= m_nextPickerRefresh) RefreshPicker();
    // The flag is cleared as it is read, so the focus is taken back once for each submit and the
    // player can still leave the field afterwards.
    if (std::exchange(m_refocusSearch, false)) m_search->Focus();
    // The field keeps the arrow keys to itself, so the way down into the list is made here.
    if (m_search->IsFocused() && Input::Pressed(Key::Down) && !m_pickerEntries.empty()) DefaultSelection()->Select();
}

// The first row is filled and active whenever there is an entry. Without one, the way back is all
// that is left to select.
Control* MailPickerView::DefaultSelection() const {
    return m_pickerEntries.empty() ? m_back.Get() : m_pickerRows.front().Root.Get();
}

// Enter ends the editing, but with several matches there is more to type.
void MailPickerView::OnSearchSubmitted() {
    // A single match is taken at once. With none or several, the field gets the focus back in the
    // next Update, once this submit has ended its editing.
    if (m_pickerEntries.size() == 1) return PickRecipient(0);
    m_refocusSearch = !MobileManager::IsMobilePlatform();
}

// The index has to be below the number of entries. Clicks keep to that because rows past the end
// are inactive.
void MailPickerView::PickRecipient(size_t entry) {
    m_page.ShowCompose(m_pickerEntries[entry].HouseId, UIMailPage::Origin::Picker);
}

} // namespace pimlet
