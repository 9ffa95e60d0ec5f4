/*
 * Registers the canvas components and shorthands, then, unless the application is headless, hooks
 * the canvases into the frame. Input is handled before the update, overlays are laid out in a late
 * phase, and drawing is handed over as a function to call.
 */
#include "engine/canvas/install.h"

#include "engine/base/application.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/canvas/controls/progress_bar.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/canvas/controls/selector.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/controls/switch.h"
#include "engine/canvas/controls/tabs.h"
#include "engine/canvas/controls/toast.h"
#include "engine/canvas/draw/canvas_drawing.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout/grid_layout.h"
#include "engine/canvas/layout/stack_layout.h"
#include "engine/canvas/shorthands.h"
#include "engine/canvas/widget_tree.h"
#include "engine/content/setup.h"

namespace pimlet {
namespace {

// Those in the world take no pointer, so they are laid out only when they are seen.
void LayOutOverlays() {
    for (Canvas* canvas : Canvas::All(Canvas::Space::Overlay)) WidgetTree::LayOut(canvas->GetWidget());
}

} // namespace

void InstallCanvas(Setup& setup) {
    setup.Components<Canvas, CanvasGroup, Widget, Image, Label, StackLayout, GridLayout, PointerTarget>();
    setup.Components<Button, Selector, Slider, Switch, Tabs, Scrollbar, ScrollView, InputField>();
    setup.Components<ModalWindow, Toast, ProgressBar>();
    RegisterCanvasShorthands(setup);
    // The registrations above happen either way, so a headless run knows the same component types
    // but gets no step for canvas input, overlay layout or drawing.
    if (Application::IsHeadless()) return;

    setup.EachFrame(FramePhase::BeforeUpdate, &CanvasEvents::Process);
    setup.EachFrame(FramePhase::AfterLate, &LayOutOverlays);
    SetFlatSource(&DrawCanvases);
}

} // namespace pimlet
