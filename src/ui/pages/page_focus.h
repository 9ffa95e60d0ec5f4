// Keeps a control of the top page selected for a gamepad, and remembers which it was while another page covers it.
#pragma once

#include <map>

#include "engine/base/ref.h"

namespace pimlet {

class Control;
class UIPage;

class PageFocus {
public:
    // Every frame, with the top page and the depth of the stack.
    void Update(UIPage* page, size_t depth);

    // For the arrow keys, which start at the page's default control too.
    void SelectDefault() const;

private:
    void MoveTo(UIPage* page, size_t depth);

    Ref<UIPage> m_focusedPage;
    size_t m_focusedStackDepth = 0;
    std::map<Ref<UIPage>, Ref<Control>> m_returnSelections;
};

} // namespace pimlet
