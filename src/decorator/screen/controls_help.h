// For mouse and keyboard: a short strip about the camera, and the panel with every control that F1 brings up.
#pragma once

#include "engine/canvas/widget.h"

namespace pimlet {

class ControlsHelp {
public:
    explicit ControlsHelp(SceneObject& root);

    bool IsShown() const { return m_panel->Object().IsActiveSelf(); }
    void ToggleControls();
    // False when the panel was not shown.
    bool Close();
    void Update(bool pieceInHand);

private:
    void FitControls();

    Ref<Widget> m_strip, m_panel;
    bool m_mouseLayout = false;
};

} // namespace pimlet
