/*
 * Adding a line takes a label from the pool, evicting the oldest line if none is free, and only
 * notes whether to scroll. LayOut does the scrolling later. FillPool has to run before the first
 * line is added.
 */
#include "chat/log/main_chat_log.h"

#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

// The view counts as at its end within this share of the way from it.
constexpr float NEAR_THE_END = 0.1f;

} // namespace

void MainChatLog::Describe(Fields& fields) {
    fields.Required("scrollView", m_scrollView).Required("entry", m_entry)("chatLogSize", m_chatLogSize);
}

void MainChatLog::FillPool() {
    m_pool.Fill(*m_entry, m_chatLogSize);
}

void MainChatLog::AddMainLine(std::string text, bool isDivider) {
    // Asked before the line is added, while the view still shows where the reader was. Position 0
    // is the end, and a list without overflow counts as there.
    RefreshLayout(m_scrollView->Overflow() <= 0 || m_scrollView->NormalizedPosition() < NEAR_THE_END);
    if (m_pool.IsExhausted()) RemoveOldestMainLine();
    m_mainLines.push_back({isDivider, &m_pool.Take(std::move(text))});
}

void MainChatLog::SetFontScale(float scale) {
    // Kept once, before any scaling, so that scales do not compound: size 20 at 1.5 becomes 30,
    // and at 1 is 20 again.
    if (!m_baseFontSize) m_baseFontSize = m_entry->style.size;
    for (const Ref<Label>& entry : m_pool.All()) entry->style.size = *m_baseFontSize * scale;
    RefreshLayout(true);
}

void MainChatLog::LayOut() {
    // While the view is inactive the request is not consumed, and waits until it is shown.
    if (!m_scrollView->Object().IsActive() || !std::exchange(m_mainScrollDown, false)) return;
    // The new lines must have their sizes before the end can be found.
    m_scrollView->GetWidget().LayOutNow();
    m_scrollView->StopMoving();
    m_scrollView->SetNormalizedPosition(0);
}

ScrollView& MainChatLog::GetScrollView() const {
    return *m_scrollView;
}

std::optional<Font> MainChatLog::LastEntryFont() const {
    if (m_mainLines.empty() || !m_mainLines.back().Entry) return std::nullopt;
    return m_mainLines.back().Entry->style.font;
}

std::vector<std::string> MainChatLog::PlainLines() const {
    std::vector<std::string> lines;
    for (const MainLine& line : m_mainLines) lines.push_back(line.Entry->PlainText());
    return lines;
}

// The divider at the top stays for as long as it still dates a line.
void MainChatLog::RemoveOldestMainLine() {
    const auto isDivider = [this](size_t index) { return m_mainLines[index].IsDivider; };
    Remove(m_mainLines.size() >= 2 && isDivider(0) && !isDivider(1) ? 1 : 0);
    if (m_mainLines.size() >= 2 && isDivider(0) && isDivider(1)) Remove(0);
}

void MainChatLog::Remove(size_t index) {
    m_pool.Return(*m_mainLines[index].Entry);
    m_mainLines.erase(m_mainLines.begin() + index);
}

} // namespace pimlet
