// One emote of the wheel, beside the button that stands for it.
#pragma once

#include "engine/canvas/controls/button.h"

namespace pimlet {

class UIEmoteWheel;

class UIEmoteButton : public Component {
public:
    void Describe(Fields& fields) override;

    int EmoteIndex() const { return m_emoteIndex; }
    Button& GetButton() const { return *m_button; }

private:
    void OnCreate() override;

    Ref<Button> m_button;
    int m_emoteIndex = 0;
    Ref<UIEmoteWheel> m_emoteWheel;
};

} // namespace pimlet
