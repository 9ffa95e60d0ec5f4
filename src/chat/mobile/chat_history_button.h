// The button beside a phone's chat field that opens the log, with a dot that tells of unread lines.
#pragma once

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace pimlet {

class Button;
class Image;
class Widget;

class ChatHistoryButton : public Component {
public:
    void Describe(Fields& fields) override;

    // A square as high as the field, to its right.
    void PlaceBeside(const Widget& input);
    // How far past the field's right edge that square reaches.
    float WidthBeside(float fieldHeight) const { return m_buttonSpacing + fieldHeight; }
    void SetLit(bool lit);
    void SetUnread(bool unread);

    Signal<> Clicked;

private:
    void OnCreate() override;
    void OnClick();

    Ref<SceneObject> m_content;
    Ref<Image> m_background;
    Ref<SceneObject> m_unreadDot;
    Color m_buttonColor{0.06f, 0.06f, 0.09f, 0.65f};
    Color m_buttonActiveColor{0.3f, 0.3f, 0.42f, 0.85f};
    float m_buttonSpacing = 10;
};

} // namespace pimlet
