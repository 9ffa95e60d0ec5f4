/*
 * Builds the bar that appears while a piece is held and fits it to the input in use. The controls
 * are created once; Update then switches the legends, the turn button and the slider, and copies
 * the held piece's scale into the slider. The slider counts in whole size steps, so scales are
 * converted on the way in and back on the way out. For dragging, IsOverTrash tests a pointer
 * against the bin and SetTrashHot colors it.
 */
#include "decorator/screen/held_bar.h"

#include "core/mobile_manager.h"
#include "decorator/screen/screen_parts.h"
#include "engine/canvas/controls/slider.h"

namespace pimlet {
namespace {

using Kit = DecoratorKit;

constexpr float HELD_BUTTON_SIZE = 56;
constexpr float SLIDER_WIDTH = 220, SLIDER_TRACK_HEIGHT = 8, SLIDER_KNOB_SIZE = 30;
constexpr float SLIDER_ICON_SMALL = 18, SLIDER_ICON_BIG = 30;

SceneObject& CreateHeldButton(SceneObject& bar, std::string_view key, ButtonStyle style, Kit::Action action) {
    Image& button = Kit::CreateBarButton(bar, EditorText(key), style, std::move(action));
    button.GetWidget().minSize.y = HELD_BUTTON_SIZE;
    return button.Object();
}

void CreatePosterIcon(SceneObject& parent, float height) {
    Image& frame = CreateDecal(parent, "PosterIcon", Color::White().WithAlpha(0.85f));
    // The width is 0.72 of the height, so an icon 30 high is 21.6 wide. The inset of 3 below
    // leaves a pale frame around the accent color.
    SetFixedSize(frame.GetWidget(), {height * 0.72f, height});
    CreateDecal(frame.Object(), "Inside", DecoratorColors::AccentColor).GetWidget().Stretch(Insets::All(3));
}

// Rounds to the nearest whole step, which also absorbs floating-point error in the division. With
// a step of 0.1, a scale of 1.23 would become 12.
float InSteps(float scale) {
    return std::nearbyint(scale / SizeSteps::SCALE_STEP);
}

} // namespace

HeldBar::HeldBar(SceneObject& root, RoomEditor& editor, PosterResizer& resizer) : m_editor(editor), m_resizer(resizer) {
    m_bar =
        &CreateStrip(root, "HeldBar", Align::Bottom, {0, ABOVE_DOCK}, DecoratorColors::PanelColor, {16, 10, 8, 8}, 12)
             .Object();
    m_heldLegend = &CreateLine(*m_bar, "Keys", 20, Align::Left, EditorText("held_keys"), 0.9f).Object();
    BuildHeldSizeControls();
    m_turnButton = &CreateHeldButton(*m_bar, "rotate", ButtonStyle::Normal, [this] { m_editor.Rotate(1); });
    BuildTrash();
    // What follows is for mobile platforms only.
    if (!MobileManager::IsMobilePlatform()) return;

    CreateHeldButton(*m_bar, "place", ButtonStyle::Selected, [this] { m_editor.Place(); });
    // A finger that just misses a button must not send the piece down there.
    m_bar->FindChild("Background")->Get<Image>()->blocksPointer = true;
}

// Builds a key legend and a slider for the same job. Update never shows both, since one needs the
// mouse layout and the other its absence.
void HeldBar::BuildHeldSizeControls() {
    m_sizeLegend = &CreateLine(*m_bar, "SizeKeys", 20, Align::Left, EditorText("size_keys"), 0.9f).Object();
    m_sizeLegend->Get<Label>()->padding.left = 18;
    m_sizeSliderRoot = &Widget::Create(*m_bar, "Size").Object();
    StackLayout::AddRow(*m_sizeSliderRoot, 8);
    CreatePosterIcon(*m_sizeSliderRoot, SLIDER_ICON_SMALL);
    CreateSizeSlider(*m_sizeSliderRoot);
    CreatePosterIcon(*m_sizeSliderRoot, SLIDER_ICON_BIG);
}

void HeldBar::CreateSizeSlider(SceneObject& parent) {
    // The clear area gives the slider a target 56 high, though the visible track is only 8.
    Image& area = Image::Create(parent, "Slider", Color::Clear());
    SetFixedSize(area.GetWidget(), {SLIDER_WIDTH, HELD_BUTTON_SIZE});
    Image& track = CreateDecal(area.Object(), "Track", Color::White().WithAlpha(0.25f), Image::ROUND);
    // The track is one knob shorter than the area: 220 - 30 = 190. A knob centered on either end
    // reaches 15 past the track and still stays inside the area.
    track.GetWidget().Place(Align::Center, {}, {SLIDER_WIDTH - SLIDER_KNOB_SIZE, SLIDER_TRACK_HEIGHT});
    Image& fill = CreateDecal(track.Object(), "Fill", DecoratorColors::AccentColor, Image::ROUND);
    Image& knob = CreateDecal(track.Object(), "Knob", Color::White(), Image::ROUND);
    knob.GetWidget().Place(Align::Center, {}, Vec2{SLIDER_KNOB_SIZE});

    m_sizeSlider = &area.Object().Add<Slider>();
    m_sizeSlider->track = &track.GetWidget();
    m_sizeSlider->fill = &fill.GetWidget();
    m_sizeSlider->handle = &knob.GetWidget();
    m_sizeSlider->target = &knob;
    m_sizeSlider->navigation.mode = Navigation::Mode::None;
    m_sizeSlider->wholeNumbers = true;
    // The limits are in steps like the value, so the slider's ends stand for the smallest and
    // largest scale a piece may have.
    m_sizeSlider->min = InSteps(FurnitureItem::MIN_SCALE);
    m_sizeSlider->max = InSteps(FurnitureItem::MAX_SCALE);
    // Turns steps back into a scale, the reverse of InSteps.
    m_sizeSlider->Changed.Connect(this, [this](float steps) { m_resizer.ResizeHeld(steps * SizeSteps::SCALE_STEP); });
}

void HeldBar::BuildTrash() {
    // The label is empty because the icon below takes its place, so the object is given its name
    // by hand.
    m_trash = &Kit::CreateButton(*m_bar, "", ButtonStyle::Danger, [this] { m_editor.DeleteHeld(); });
    m_trash->Object().SetName("Trash");
    SetFixedSize(m_trash->GetWidget(), Vec2{HELD_BUTTON_SIZE});
    Image& icon = CreateDecal(m_trash->Object(), "Icon", Color::White());
    icon.sprite = Kit::GetBarIcon("Trash");
    icon.GetWidget().Stretch(Insets::All(12));
}

bool HeldBar::IsOverTrash(Vec2 pointer) const {
    // The first test keeps a hidden bar from catching a pointer that passes over the bin's place.
    return m_bar->IsActive() && m_trash->GetWidget().ScreenRect().Contains(pointer);
}

// Changes only the color. Deleting is up to the button's action or the caller.
void HeldBar::SetTrashHot(bool hot) {
    m_trash->color = hot ? DecoratorColors::DangerHotColor : DecoratorColors::DangerColor;
}

void HeldBar::Update(PointerKind pointer) {
    m_bar->SetActive(m_editor.Held().has_value());
    // Nothing below may run without a held piece, because its scale is read at the end.
    if (!m_editor.Held()) return;

    const bool mouseLayout = IsMouseLayout();
    m_heldLegend->SetActive(mouseLayout);
    m_turnButton->SetActive(!mouseLayout);
    m_sizeLegend->SetActive(m_resizer.IsHeldResizable() && mouseLayout);
    // The slider is for touch alone. A gamepad gets neither slider nor legend here; HintStrip
    // names its size buttons instead.
    m_sizeSliderRoot->SetActive(m_resizer.IsHeldResizable() && !mouseLayout && pointer == PointerKind::Touch);
    // Read back on every update, so the knob also follows a resize that did not come from the
    // slider.
    m_sizeSlider->ShowValue(InSteps(m_editor.Held()->scale));
}

} // namespace pimlet
