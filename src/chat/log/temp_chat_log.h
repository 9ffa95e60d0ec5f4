// The newest lines, each on a pill over the game, which fade away in the order they came.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "chat/log/entry_pool.h"

namespace pimlet {

class CanvasGroup;
class Fields;
class StackLayout;
class Widget;

class TempChatLog {
public:
    static constexpr float TEMP_MAX_DURATION = 15;

    void Describe(Fields& fields);
    void FillPool();

    void Add(std::string text, double now, float displayDuration);
    void Fade(double now);

    // Once a frame, however many lines came.
    void LayOut();

    std::vector<std::string> PlainLines() const;

private:
    struct TempLine {
        double FadeStart;
        Ref<Label> Entry;
        Ref<CanvasGroup> Pill;
    };

    void TrimTempOverflow();
    void RemoveOldest();

    Ref<StackLayout> m_tempLayout;
    Ref<Label> m_entry;
    int m_entryCount = 8;
    float m_fadeSpeed = 2;

    ChatEntryPool m_pool;
    std::deque<TempLine> m_tempLines;
    bool m_tempLayoutDirty = false;
};

} // namespace pimlet
