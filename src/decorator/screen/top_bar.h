// The bar across the top of the editor: the house's name, the piece count and the buttons. It shrinks to fit.
#pragma once

#include "decorator/kit/decorator_kit.h"

namespace pimlet {

class DecoratorTooltip;
class RoomEditor;

class TopBar {
public:
    struct Actions {
        DecoratorKit::Action toggleSnap, toggleMenu, cancel, save;
    };

    TopBar(SceneObject& root, const std::string& houseName, RoomEditor& editor, const Actions& actions);

    void AddTooltips(DecoratorTooltip& tooltip);
    void Update(bool snapOn, bool menuOpen);
    const Widget& MoreButton() const { return m_moreButton->GetWidget(); }

private:
    Widget& CreateGroup(std::string name, float side, float spacing, Insets padding);
    void BuildTitle(const std::string& houseName);
    void BuildActions(const Actions& actions);
    void BuildMoreButton(DecoratorKit::Action toggleMenu);
    void RefreshSnapButton(bool snapOn);
    void FitTopBar();

    RoomEditor& m_editor;
    Ref<Widget> m_bar, m_left, m_actions;
    Ref<Label> m_name, m_countText;
    Ref<Image> m_snapButton, m_undoButton, m_redoButton, m_moreButton;
    std::optional<bool> m_shownSnap;
    float m_topBarFitWidth = -1;
};

} // namespace pimlet
