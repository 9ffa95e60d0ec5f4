// The base of the small modal dialogs of housing. One has its canvas for as long as it exists, and gives up by itself
// when the avatar goes or another page opens.
#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

#include <functional>
#include <optional>
#include <string>

namespace pimlet {

class SceneObject;
struct Insets;

class HousingDialog {
public:
    using Action = std::function<void()>;

    virtual ~HousingDialog();

    // Nothing while it stays open. Otherwise what to do once it is closed, which may be an empty action.
    std::optional<Action> Update();

protected:
    HousingDialog(SceneObject& host, std::string canvasName, float blockerAlpha);

    // A plate in the middle of the screen, as high as the column of things put into it.
    SceneObject& AddPlate(std::string name, float width, const Insets& padding, float spacing);
    static void AddTitle(SceneObject& plate, std::string title, float size);

    static bool IsConfirmPressed();
    static bool IsCancelPressed();
    void Answer(Action action) { m_answer = std::move(action); }
    void Cancel() { Answer({}); }

    virtual bool StillApplies(Vec3 avatarPosition) const = 0;
    virtual void ReadInput() = 0;

private:
    Ref<SceneObject> m_canvas;
    int64_t m_openedFrame;
    std::optional<Action> m_answer;
};

} // namespace pimlet
