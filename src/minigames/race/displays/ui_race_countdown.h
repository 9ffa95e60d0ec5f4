// The big "3", "2", "1" and "GO!" of a race's start, over the whole screen.
#pragma once

#include "core/singleton.h"
#include "engine/scene/tween.h"

namespace pimlet {

class CanvasGroup;
class Label;

class UIRaceCountdown : public Singleton<UIRaceCountdown> {
public:
    // The start-up step. A dedicated server gets no overlay.
    static void Bootstrap();

    // Shows 3, 2 and 1, and ends when it is time for "GO!". It takes as long without an overlay.
    static Routine CountFromThree();

    void Describe(Fields& fields) override;

    void ShowNumber(int number);
    void ShowGo();
    void Hide();

private:
    struct Motion {
        float startScale, leaveAt, endScale, leaveDuration;
    };

    void Play(std::string text, const Motion& motion);
    void AdoptHudFont();

    Ref<SceneObject> m_root;
    Ref<CanvasGroup> m_group;
    Ref<Label> m_text;

    Tween m_sequence;
    bool m_fontResolved = false;
};

} // namespace pimlet
