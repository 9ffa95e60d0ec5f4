// A control that is clicked.
#pragma once

#include "engine/canvas/controls/control.h"

namespace pimlet {

class Label;

class Button : public Control {
public:
    Button();

    // Clicks it, if it is usable.
    void Submit() override;

    // The first label in it, if any.
    Label* GetLabel() const;
    void SetText(std::string text);

    Signal<> Clicked;

private:
    void Click();
};

} // namespace pimlet
