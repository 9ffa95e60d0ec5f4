// The menu that drops from the top bar's More button. Choosing a row, or a click anywhere else, closes it.
#pragma once

#include "decorator/kit/decorator_kit.h"

namespace pimlet {

class MoreMenu {
public:
    struct Row {
        std::string label;
        std::string_view icon;
        std::string key; // that does the same
        DecoratorKit::Action action;
        Color color = Color::White();
    };

    explicit MoreMenu(SceneObject& root);

    void CreateMenuRow(const Row& row);
    void CreateSeparator();

    bool IsMenuOpen() const { return m_layer->IsActiveSelf(); }
    void ToggleMenu(const Widget& button);
    void CloseMenu() { m_layer->SetActive(false); }

private:
    Ref<SceneObject> m_layer;
    Ref<Widget> m_panel;
};

} // namespace pimlet
