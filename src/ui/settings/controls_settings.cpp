/*
 * Builds the extra rows of the controls page by cloning rows that are already there. The
 * constructor adds key rows at the end and the camera rows at the top, then has Retitle write all
 * the titles. CloneRow enters every new row in m_titles, and Retitle goes through that list again
 * whenever the language changes.
 */
#include "ui/settings/controls_settings.h"

#include "core/camera_settings.h"
#include "core/localization/l10n.h"
#include "core/localization/localized_text.h"
#include "core/mobile_manager.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/controls/switch.h"
#include "engine/canvas/label.h"
#include "engine/content/object_template.h"

namespace pimlet {

ControlsSettings::ControlsSettings(SceneObject& content, const Slider& sliderTemplate, const Switch& switchTemplate)
    : m_content(&content) {
    const SceneObject* keyRow = content.FindChild(KEY_ROW_TEMPLATE_NAME);
    // Without a row of the template's name, the last child serves as the pattern. It is chosen
    // before any row is added, so it is never one of the clones.
    if (!keyRow && content.ChildCount() > 0) keyRow = content.Children().back();
    if (keyRow && !MobileManager::IsMobilePlatform()) {
        AddKeyRow(*keyRow, "Mail", {{}, "settings.letters", "MAIL"}, "m");
        AddKeyRow(*keyRow, "Hide HUD", {{}, "settings.hide_hud", "HIDE HUD"}, "h");
    }
    // The slider goes to index 0 first and the switch to 1 after it. The other way round, the
    // slider would push the switch down to 2, with an old row between them.
    AddSliderRow(sliderTemplate);
    AddSwitchRow(switchTemplate);
    L10n::LocaleChanged().Connect(this, &ControlsSettings::Retitle);
    Retitle();
}

SceneObject& ControlsSettings::CloneRow(const SceneObject& original, int siblingIndex, std::string name, Title title) {
    SceneObject& row = Clone(original, m_content.Get());
    row.SetName(std::move(name));
    row.SetSiblingIndex(siblingIndex);
    // They would put the original's title back.
    for (LocalizedText* text : row.GetAllInChildren<LocalizedText>(Inactive::Include)) text->Destroy();
    // The title arrives without its label, which only exists once the row has been cloned. The
    // first child must be the title's column.
    title.label = row.Children().front()->Get<Label>();
    m_titles.push_back(title);
    return row;
}

void ControlsSettings::AddKeyRow(const SceneObject& original, std::string name, Title title, std::string_view keyName) {
    // The child count is read before the clone is added, so it is the clone's index at the end:
    // with 5 rows there, the new one gets index 5.
    const SceneObject& row = CloneRow(original, m_content->ChildCount(), std::move(name), title);
    // Any column after the key's is a gamepad's, which has no such button.
    for (int column = 1; column < row.ChildCount(); ++column) {
        auto* label = row.Children()[column]->Get<Label>();
        // Column 1 shows the key's sprite; later columns are blanked, or they would still show the
        // original's buttons.
        if (label) label->SetText(column == 1 ? fmt::format("<sprite name={}>", keyName) : "");
    }
}

void ControlsSettings::AddSliderRow(const Slider& original) {
    // The template is the control itself, so its parent is the whole row to copy.
    const SceneObject& row = CloneRow(*original.Object().Parent(), 0, "CameraSensitivity",
                                      {{}, "settings.camera_sensitivity", "CAMERA SENSITIVITY"});
    Slider& slider = *row.GetInChildren<Slider>(Inactive::Include);
    slider.wholeNumbers = true;
    // The slider works in whole percent and the settings in fractions, so 0.5 is shown as 50.
    // Rounding removes what the float multiplication may leave over.
    slider.min = std::round(CameraSettings::MIN_SENSITIVITY * 100);
    slider.max = std::round(CameraSettings::MAX_SENSITIVITY * 100);
    slider.step = 10;
    slider.suffix = "%";
    // The value goes in before the handler is connected, so filling the slider cannot write the
    // setting back.
    slider.ShowValue(CameraSettings::Sensitivity() * 100);
    slider.Changed.Connect(this, [](float percent) { CameraSettings::SetSensitivity(percent / 100); });
}

void ControlsSettings::AddSwitchRow(const Switch& original) {
    const SceneObject& row =
        CloneRow(*original.Object().Parent(), 1, "CameraInvertY", {{}, "settings.invert_camera_y", "INVERT Y AXIS"});
    Switch& invert = *row.GetInChildren<Switch>(Inactive::Include);
    invert.SetOn(CameraSettings::InvertY());
    invert.Changed.Connect(this, &CameraSettings::SetInvertY);
}

void ControlsSettings::Retitle() {
    for (const Title& title : m_titles) {
        // The label may be gone by the time the language changes.
        if (title.label) title.label->SetText(L10n::Get(L10n::UI, title.key, title.fallback));
    }
}

} // namespace pimlet
