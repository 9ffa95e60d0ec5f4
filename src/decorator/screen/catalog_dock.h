// The dock along the bottom of the editor: a tab for the room's finishes and one for each category of furniture, and
// under them a card for each piece.
#pragma once

#include "decorator/kit/decorator_kit.h"
#include "decorator/screen/card_strip.h"
#include "decorator/screen/finish_tiles.h"

namespace pimlet {

class FurnitureIcons;

class CatalogDock : public Tracked {
public:
    // Without `finishes` there is no Room tab.
    CatalogDock(SceneObject& root, RoomEditor& editor, const FurnitureIcons& icons, const RoomFinishDatabase* finishes);

    // The cards hold still while a piece is dragged out of them.
    void Update(bool dragging);

    // With the piece's id. A press is the left button's or a finger's.
    Signal<int16_t, Vec2> CardPressed;
    Signal<int16_t> CardClicked;

private:
    Image& CreateTab(std::string label, const Sprite& icon, DecoratorKit::Action fill);
    void ShowTab(const Image& tab);
    void CenterTabOn(const Widget& tab);
    void ShowCategory(FurnitureCategory category);
    void CreateCard(const FurnitureData& data);

    RoomEditor& m_editor;
    const FurnitureIcons& m_icons;
    Widget& m_dock;
    CardStrip m_cards;
    Ref<ScrollView> m_tabScroll;
    std::vector<Ref<Image>> m_tabs;
    std::optional<FinishTiles> m_finishTiles;
};

} // namespace pimlet
