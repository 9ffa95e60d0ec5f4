/*
 * Opens and closes a window with a fade and keeps the selection inside it while it is the newest
 * one open. All open windows share the list in s_open, and SetOpen is the one place that changes
 * it together with m_open. Only the last in the list takes the cancel action and pulls the
 * selection in. An answer closes the window first and then fires its signal.
 */
#include "engine/canvas/controls/modal_window.h"

#include "engine/base/process_wide.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"

namespace pimlet {
namespace {

constexpr float OPEN_TIME = 0.25f, CLOSE_TIME = 0.14f, SMALL_SCALE = 0.92f;

struct OpenWindows {
    std::vector<ModalWindow*> windows; // the newest last
    int64_t changeFrame = -1;
};

ProcessWide<OpenWindows> s_open;

} // namespace

bool ModalWindow::IsAnyOpen() {
    return !s_open->windows.empty() || s_open->changeFrame == Clock::FrameCount();
}

void ModalWindow::Describe(Fields& fields) {
    fields("panel", m_panel)("title", title)("description", description);
    fields("confirmButton", confirmButton)("cancelButton", cancelButton);
}

void ModalWindow::OnCreate() {
    if (confirmButton) confirmButton->Clicked.Connect(this, [this] { Answer(Confirmed); });
    if (cancelButton) cancelButton->Clicked.Connect(this, [this] { Answer(Cancelled); });
}

void ModalWindow::SetTitle(std::string text) {
    if (title) title->SetText(std::move(text));
}

void ModalWindow::SetDescription(std::string text) {
    if (description) description->SetText(std::move(text));
}

void ModalWindow::Open() {
    if (m_open) return;
    Object().SetActive(true);
    SetOpen(true);
    // Remembered before OnUpdate pulls the selection into the window, so that Close can give it
    // back.
    m_selectedBefore = CanvasEvents::Selected();

    CanvasGroup& group = Object().GetOrAdd<CanvasGroup>();
    group.alpha = 0;
    // Unscaled, so the window still appears when game time stands still.
    m_animation = Tween::Sequence(this).Unscaled().Append(CanvasTween::Fade(group, 1, CLOSE_TIME));
    if (!m_panel) return;
    m_panel->SetLocalScale(Vec3(SMALL_SCALE));
    m_animation.Join(Tween::Scale(*m_panel, Vec3(1), OPEN_TIME).With(Ease::OutBack));
}

void ModalWindow::Close() {
    if (!m_open) return;
    SetOpen(false);
    CanvasEvents::Select(m_selectedBefore.Get());
    // The object stays active until the fade ends. Meanwhile m_open is false, so OnUpdate does
    // nothing.
    m_animation = CanvasTween::Fade(*Object().Get<CanvasGroup>(), 0, CLOSE_TIME).Unscaled().OnComplete([this] {
        Object().SetActive(false);
    });
}

void ModalWindow::SetOpen(bool open) {
    m_open = open;
    // Without this, a window reopened during its closing fade would be deactivated when that fade
    // completed.
    m_animation.Kill();
    Object().GetOrAdd<CanvasGroup>().interactable = open;
    // Erasing first keeps each window in the list at most once and makes a reopened one the
    // newest.
    std::erase(s_open->windows, this);
    if (open) s_open->windows.push_back(this);
    s_open->changeFrame = Clock::FrameCount();
}

void ModalWindow::OnUpdate() {
    // An open window is in the list, so back is not called on an empty one.
    if (!m_open || s_open->windows.back() != this) return;
    // In every frame, since the page below may select a control of its own at any time.
    const Control* selected = CanvasEvents::Selected();
    // With nothing selected and another kind of device last in use, no selection is forced.
    const bool wantsSelection = selected || Input::LastActiveController() == ControllerType::Joystick ||
                                Input::LastActiveController() == ControllerType::Keyboard;
    if (confirmButton && wantsSelection && !(selected && selected->Object().IsInside(Object())))
        confirmButton->Select();

    // The press that opened or closed a window in this frame must not also cancel the one now on
    // top.
    if (s_open->changeFrame != Clock::FrameCount() && Input::Pressed(InputConsts::Action::UICancel)) Answer(Cancelled);
}

void ModalWindow::OnDisable() {
    // Disabled from outside while open, it leaves the list without an answer. After a normal Close
    // there is nothing left to do.
    if (m_open) SetOpen(false);
}

void ModalWindow::Answer(const Signal<>& answer) {
    // Closing first lets a listener open this window again, or another, without Close undoing it.
    Close();
    answer();
}

} // namespace pimlet
