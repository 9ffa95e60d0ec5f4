// The line under the top bar. It says what to do next, why the piece in hand cannot go down, or a passing message.
#pragma once

#include "decorator/placement/poster_resizer.h"
#include "decorator/session/pointer_kind.h"

namespace pimlet {

class Label;
class Widget;

class HintStrip {
public:
    HintStrip(SceneObject& root, const RoomEditor& editor, const PosterResizer& resizer);

    void ShowMessage(std::string message);
    Widget& Strip() const { return *m_strip; }
    // A player who is `coached` has placed a piece before.
    void Update(PointerKind pointer, bool coached);

private:
    std::string StandingHint(PointerKind pointer, bool coached) const;
    std::string UpdateBlockedMessage();
    void Show(std::string text);

    const RoomEditor& m_editor;
    const PosterResizer& m_resizer;
    Ref<Widget> m_strip;
    Ref<Label> m_hint;
    std::string m_message;
    double m_hintUntil = 0;
    Blockage m_blockage;
    double m_blockSince = 0;
};

} // namespace pimlet
