// The labels that show a chat log's lines. They are all made at the start, and used over and over.
#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace pimlet {

class Label;

class ChatEntryPool {
public:
    // Clones the authored entry, under its parent, until there are so many.
    void Fill(Label& authored, int count);

    bool IsExhausted() const { return m_free.empty(); }
    const std::vector<Ref<Label>>& All() const { return m_all; }

    // Shows the text below all other lines.
    Label& Take(std::string text);
    void Return(Label& entry);

private:
    std::vector<Ref<Label>> m_all, m_free;
};

} // namespace pimlet
