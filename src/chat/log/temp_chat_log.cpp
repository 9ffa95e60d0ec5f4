/*
 * Lines queue in order of arrival, and their fade times never decrease along the queue, so expiry,
 * overflow and an exhausted pool can all remove from the front. FillPool must run before Add.
 */
#include "chat/log/temp_chat_log.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout/stack_layout.h"
#include "engine/content/fields.h"

namespace pimlet {

void TempChatLog::Describe(Fields& fields) {
    fields.Required("layout", m_tempLayout).Required("entry", m_entry);
    fields("entryCount", m_entryCount)("fadeSpeed", m_fadeSpeed);
}

void TempChatLog::FillPool() {
    m_pool.Fill(*m_entry, m_entryCount);
}

void TempChatLog::Add(std::string text, double now, float displayDuration) {
    double fadeStart = now + std::min(displayDuration, TEMP_MAX_DURATION);
    // A line added at 0 for 10 seconds and another at 1 for 3 seconds both start to fade at 10,
    // not the second at 4.
    if (!m_tempLines.empty()) fadeStart = std::max(fadeStart, m_tempLines.back().FadeStart);
    if (m_pool.IsExhausted()) RemoveOldest();

    Label& entry = m_pool.Take(std::move(text));
    CanvasGroup& pill = entry.Object().GetOrAdd<CanvasGroup>();
    // A reused pill may still be transparent from its last fade.
    pill.alpha = 1;
    m_tempLines.push_back({fadeStart, &entry, &pill});
    m_tempLayoutDirty = true;
}

void TempChatLog::Fade(double now) {
    for (const TempLine& line : m_tempLines) {
        // Before the fade starts this exceeds 1 and is clamped. At speed 2, a quarter of a second
        // into the fade gives 0.5.
        line.Pill->alpha = Clamp01(1 - static_cast<float>(now - line.FadeStart) * m_fadeSpeed);
    }
    while (!m_tempLines.empty() && m_tempLines.front().Pill->alpha <= 0) RemoveOldest();
}

void TempChatLog::LayOut() {
    if (m_tempLayout->Object().IsActive() && std::exchange(m_tempLayoutDirty, false)) TrimTempOverflow();
}

std::vector<std::string> TempChatLog::PlainLines() const {
    std::vector<std::string> lines;
    for (const TempLine& line : m_tempLines) lines.push_back(line.Entry->PlainText());
    return lines;
}

// The newest line stays, even if it alone is too tall.
void TempChatLog::TrimTempOverflow() {
    Widget& column = m_tempLayout->GetWidget();
    column.LayOutNow();
    float excess = column.Size().y - column.Parent()->Size().y;
    while (excess > 0 && m_tempLines.size() > 1) {
        // Subtracts heights instead of laying out again. If the column is 30 too tall, removing a
        // line of 40 with a spacing of 5 leaves -15, and the loop ends.
        excess -= m_tempLines.front().Entry->GetWidget().Size().y + m_tempLayout->spacing;
        RemoveOldest();
    }
}

void TempChatLog::RemoveOldest() {
    m_pool.Return(*m_tempLines.front().Entry);
    m_tempLines.pop_front();
}

} // namespace pimlet
