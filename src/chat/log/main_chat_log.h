// The scrolling list of the last lines. It follows new ones only while the reader is at its end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chat/log/entry_pool.h"
#include "engine/canvas/text/text_style.h"

namespace pimlet {

class Fields;
class ScrollView;

class MainChatLog {
public:
    void Describe(Fields& fields);
    void FillPool();

    void AddMainLine(std::string text, bool isDivider);
    void SetFontScale(float scale);
    void RefreshLayout(bool scrollDown) { m_mainScrollDown |= scrollDown; }

    // Once a frame, however many lines came.
    void LayOut();

    ScrollView& GetScrollView() const;
    std::vector<std::string> PlainLines() const;
    std::optional<Font> LastEntryFont() const;

private:
    struct MainLine {
        bool IsDivider;
        Ref<Label> Entry;
    };

    void RemoveOldestMainLine();
    void Remove(size_t index);

    Ref<ScrollView> m_scrollView;
    Ref<Label> m_entry;
    int m_chatLogSize = 80;

    ChatEntryPool m_pool;
    std::vector<MainLine> m_mainLines;
    std::optional<float> m_baseFontSize;
    bool m_mainScrollDown = false;
};

} // namespace pimlet
