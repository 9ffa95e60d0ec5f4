#include "ui/pages/page_focus.h"

#include "engine/canvas/controls/control.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/canvas/events/canvas_events.h"
#include "ui/pages/ui_page.h"
#include "ui/ui_gamepad.h"

namespace pimlet {
namespace {

Control* IfSelectable(Control* control) {
    return control && control->Object().IsActive() ? control : nullptr;
}

} // namespace

void PageFocus::Update(UIPage* page, size_t depth) {
    // A modal window holds the selection; the page gets its turn afterwards.
    if (ModalWindow::IsAnyOpen()) return;
    if (page != m_focusedPage.Get()) return MoveTo(page, depth);
    if (!page || !page->Shown() || page->IsHiding()) return;

    // Noted every frame, because the selection is gone by the time a page has finished hiding.
    Control* selected = IfSelectable(CanvasEvents::Selected());
    m_returnSelections[page] = selected && page->Holds(*selected) ? selected : nullptr;
    if (UIGamepad::IsActive() && !selected) SelectDefault();
}

void PageFocus::SelectDefault() const {
    if (!m_focusedPage || ModalWindow::IsAnyOpen()) return;
    if (Control* control = IfSelectable(m_focusedPage->GamepadDefaultSelection())) CanvasEvents::Select(control);
}

void PageFocus::MoveTo(UIPage* page, size_t depth) {
    const bool returning = depth < m_focusedStackDepth;
    m_focusedPage = page;
    m_focusedStackDepth = depth;
    if (!page) return;

    page->OnFocused();
    Control* selection = returning ? IfSelectable(m_returnSelections[page].Get()) : nullptr;
    if (!selection) selection = IfSelectable(page->GamepadDefaultSelection());
    CanvasEvents::Select(UIGamepad::IsActive() ? selection : nullptr);
}

} // namespace pimlet
