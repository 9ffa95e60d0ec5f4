// The one tooltip of a screen, shown under whichever button the mouse is over.
#pragma once

#include "engine/canvas/widget.h"

#include <functional>

namespace pimlet {

class Image;
class Label;

class DecoratorTooltip : public CanvasPart {
public:
    // Hidden, and above what the root holds so far.
    static DecoratorTooltip& BuildTooltip(SceneObject& root);

    void AddTooltip(Image& button, std::string text);
    void ShowTooltip(const Widget& target, std::string text);
    void HideTooltip() { Object().SetActive(false); }

    // While this holds nothing is shown, as when a menu covers the buttons.
    std::function<bool()> isSuppressed;
    // A tooltip that would cover this widget, while it shows, hangs below it instead.
    Ref<Widget> keepClearOf;

private:
    Ref<Label> m_text;
};

} // namespace pimlet
