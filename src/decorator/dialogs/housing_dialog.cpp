/*
 * Owns the canvas of a dialog and decides, frame by frame, whether it stays open. Update first
 * checks that the dialog still makes sense, then lets the derived class read the keys, and hands
 * out the answer that Answer or Cancel stored. It never closes anything itself: the caller
 * destroys the dialog and then runs the action.
 */
#include "decorator/dialogs/housing_dialog.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "decorator/kit/decorator_kit.h"
#include "engine/input/input.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr Vec2 RULE_SIZE{72, 4};

bool IsAnotherPageOpen() {
    return UIManager::IsInstanced() && !UIManager::Instance()->IsCurrentPage(PageId::HUD);
}

} // namespace

HousingDialog::HousingDialog(SceneObject& host, std::string canvasName, float blockerAlpha)
    : m_canvas(&DecoratorKit::CreateDialogCanvas(host, std::move(canvasName)).Object()),
      m_openedFrame(Clock::FrameCount()) {
    Image::Create(*m_canvas, "Blocker", Color::Black().WithAlpha(blockerAlpha));
}

HousingDialog::~HousingDialog() {
    // The canvas may already have been destroyed together with the host, which leaves the
    // reference empty.
    if (!m_canvas) return;
    m_canvas->SetActive(false);
    m_canvas->Destroy();
}

std::optional<HousingDialog::Action> HousingDialog::Update() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // Comes before the answer, so a click in the frame in which the dialog stops applying is
    // dropped. The empty action means closed with nothing to do, unlike an empty optional, which
    // means still open.
    if (!pimlet || !StillApplies(pimlet->Object().Position()) || IsAnotherPageOpen()) return Action{};
    // The key that opened the dialog is no answer to it.
    if (!m_answer && Clock::FrameCount() != m_openedFrame) ReadInput();
    // May also come from a button's click, which is stored between two updates.
    return m_answer;
}

SceneObject& HousingDialog::AddPlate(std::string name, float width, const Insets& padding, float spacing) {
    Widget& plate = Widget::Create(*m_canvas, std::move(name)).Place(Align::Center, {}, {width, 0});
    plate.fitHeight = true;
    DecoratorKit::AddPanelImage(plate.Object(), DecoratorColors::ClaimPanelColor, true);
    StackLayout::AddColumn(plate.Object(), spacing, padding);
    return plate.Object();
}

void HousingDialog::AddTitle(SceneObject& plate, std::string title, float size) {
    Label& label = DecoratorKit::CreateText(plate, "Title", size, Align::Center, std::move(title));
    label.style.bold = label.style.upperCase = true;

    // The outer widget takes the place in the column, so the line inside can keep its own width
    // and stay centred.
    Widget& rule = Widget::Create(plate, "Rule");
    rule.preferredSize.y = RULE_SIZE.y;
    Image::Create(rule.Object(), "Line", DecoratorColors::AccentColor).GetWidget().Place(Align::Center, {}, RULE_SIZE);
}

bool HousingDialog::IsConfirmPressed() {
    return Input::Pressed("Interact") || Input::Pressed("UISubmit");
}

bool HousingDialog::IsCancelPressed() {
    return Input::Pressed(Key::Escape) || Input::Pressed("UICancel");
}

} // namespace pimlet
