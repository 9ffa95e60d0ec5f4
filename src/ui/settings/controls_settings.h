// The rows that the controls tab gets at start-up, cloned from rows of the page: the camera's two options, and hints
// for the keys that are in no action map. A row's first child is its title, and its second the control or the key.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Label;
class Slider;
class Switch;

class ControlsSettings : public Tracked {
public:
    static constexpr std::string_view KEY_ROW_TEMPLATE_NAME = "Pause Menu";

    ControlsSettings(SceneObject& content, const Slider& sliderTemplate, const Switch& switchTemplate);

private:
    struct Title {
        Ref<Label> label;
        std::string_view key, fallback;
    };

    SceneObject& CloneRow(const SceneObject& original, int siblingIndex, std::string name, Title title);
    void AddKeyRow(const SceneObject& original, std::string name, Title title, std::string_view keyName);
    void AddSliderRow(const Slider& original);
    void AddSwitchRow(const Switch& original);
    void Retitle();

    Ref<SceneObject> m_content;
    std::vector<Title> m_titles;
};

} // namespace pimlet
