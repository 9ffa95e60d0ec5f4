// Keeps an input method's list of candidates from covering a text field near the bottom of the screen, by asking for
// it above the field. For platforms that do not do so themselves: add it to any object.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class ImeCandidateInput : public Component {
public:
    // In pixels at 96 dots an inch.
    static constexpr float CANDIDATE_LIST_HEIGHT = 220;
    static constexpr float FLIPPED_LIST_GAP = 6;

    void Describe(Fields& fields) override;

private:
    void OnLateUpdate() override;

    // After the text fields have said where they are.
    int StepOrder() const override { return 1000; }

    float m_dpi = 96;
};

} // namespace pimlet
