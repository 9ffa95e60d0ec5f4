// Shows the game's version in a label.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Label;

class UITextVersion : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<Label> m_text;
};

} // namespace pimlet
