// The editor's keys and gamepad buttons: turning, resizing, nudging, deleting, the history, the views, and going back.
#pragma once

#include "decorator/placement/poster_resizer.h"

namespace pimlet {

class EditorScreen;
class OrbitView;

class EditorShortcuts {
public:
    EditorShortcuts(RoomEditor& editor, PosterResizer& resizer, OrbitView& view, EditorScreen& screen)
        : m_editor(editor), m_resizer(resizer), m_view(view), m_screen(screen) {}

    // `wheel` is 0 unless the mouse's wheel turned over the room.
    void Update(float wheel);
    void HandleBack();

private:
    void UpdateTurning(float wheel);
    void UpdateHistoryKeys();
    void UpdateShortcutKeys();
    void UpdateGamepadShortcuts();
    void UpdatePadNudge();
    void UpdatePadResize();
    bool IsNudgePressed(const char* action) const;

    RoomEditor& m_editor;
    PosterResizer& m_resizer;
    OrbitView& m_view;
    EditorScreen& m_screen;
    double m_nextNudgeRepeat = 0;
    std::optional<double> m_nextPadResize; // while a trigger is held
};

} // namespace pimlet
