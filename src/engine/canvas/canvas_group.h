// Fades a widget with all that is below it, and says whether any of it can be used or hit.
#pragma once

#include "engine/canvas/widget.h"

namespace pimlet {

class CanvasGroup : public CanvasPart {
public:
    void Describe(Fields& fields) override;

    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
};

} // namespace pimlet
