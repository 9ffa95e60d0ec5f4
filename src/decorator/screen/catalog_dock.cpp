/*
 * Fills the dock at the bottom of the screen with a row of tabs and, below it, the cards of the
 * chosen tab. A click on a tab runs ShowTab, which marks the tab and empties the card row, then
 * centres the tab and fills the row with furniture cards or finish tiles. The cards raise
 * CardClicked and CardPressed with the id of their piece. Update has to run regularly, as it
 * drives the scrolling, the finish tiles and the rims of the cards.
 */
#include "decorator/screen/catalog_dock.h"

#include "core/localization/l10n.h"
#include "decorator/screen/furniture_icons.h"
#include "decorator/screen/screen_parts.h"

namespace pimlet {
namespace {

constexpr float DOCK_PADDING = 10;
constexpr float TAB_HEIGHT = 44, TAB_GAP = 6, TAB_SPACING = 6, TAB_FONT_SIZE = 22, TAB_PADDING = 16;

struct CategoryTab {
    FurnitureCategory category;
    std::string_view key;
};

// In the order of the tabs.
constexpr CategoryTab CATEGORIES[] = {
    {FurnitureCategory::Swords, "swords"},     {FurnitureCategory::Posters, "posters"},
    {FurnitureCategory::Seating, "seating"},   {FurnitureCategory::Tables, "tables"},
    {FurnitureCategory::Storage, "storage"},   {FurnitureCategory::Bedroom, "bedroom"},
    {FurnitureCategory::Kitchen, "kitchen"},   {FurnitureCategory::Bathroom, "bathroom"},
    {FurnitureCategory::Lighting, "lighting"}, {FurnitureCategory::Decoration, "decoration"},
    {FurnitureCategory::Plants, "plants"},
};

std::string GetCategoryName(std::string_view key) {
    return L10n::Get(L10n::UI, "housing.category." + std::string(key));
}

// The pointers lead into the database, which must outlive their use. Without a database the list
// is empty, so no category gets a tab.
std::vector<const FurnitureData*> ListedPieces(FurnitureCategory category) {
    std::vector<const FurnitureData*> pieces;
    if (const FurnitureDatabase* database = FurnitureDatabase::Instance()) {
        for (const FurnitureData& data : database->Furniture()) {
            if (data.Category == category && IsListed(data)) pieces.push_back(&data);
        }
    }
    return pieces;
}

Widget& CreateDock(SceneObject& root) {
    Widget& dock =
        DecoratorKit::CreatePanel(root, "Dock", {0, 0}, {0.5f, 0}, {0, BAR_MARGIN}, {-2 * BAR_MARGIN, DOCK_HEIGHT});
    // With the anchors on both sides of the screen, the negative width becomes a margin of
    // BAR_MARGIN at the left and the right.
    dock.anchorMax.x = 1;
    return dock;
}

} // namespace

// `m_cards` is built inside `m_dock`, so `m_dock` must be declared before it in the class. The top
// margin of 10 + 44 + 6 = 60 leaves room for the tabs. The room tab keeps the `finishes` pointer,
// which must stay valid while that tab can be clicked.
CatalogDock::CatalogDock(SceneObject& root, RoomEditor& editor, const FurnitureIcons& icons,
                         const RoomFinishDatabase* finishes)
    : m_editor(editor),
      m_icons(icons),
      m_dock(CreateDock(root)),
      m_cards(m_dock.Object(), {DOCK_PADDING, DOCK_PADDING, DOCK_PADDING + TAB_HEIGHT + TAB_GAP, DOCK_PADDING}) {
    // Measured from the dock's top edge, the row starts at 10 and ends at 54, which makes it 44
    // high.
    const Insets margin{DOCK_PADDING, DOCK_PADDING, DOCK_PADDING, -DOCK_PADDING - TAB_HEIGHT};
    m_tabScroll =
        &AddScrollingRow(Widget::Create(m_dock.Object(), "Tabs").Stretch(margin, {0, 1}, {1, 1}), TAB_SPACING);

    if (finishes) {
        CreateTab(GetCategoryName("room"), DecoratorKit::GetBarIcon("Paint"), [this, finishes] {
            m_editor.PutBack();
            // The click has already run ShowTab, which dropped the earlier tiles and cleared the
            // row that these go into.
            m_finishTiles.emplace(m_cards.Content(), m_editor, *finishes);
        });
    }
    bool isFirst = true;
    for (const CategoryTab& entry : CATEGORIES) {
        if (ListedPieces(entry.category).empty()) continue;
        const Image& tab = CreateTab(GetCategoryName(entry.key), {}, [this, entry] { ShowCategory(entry.category); });
        // The exchange returns the old value, so the first category that has pieces opens at the
        // start, even when the room tab stands before it.
        if (!std::exchange(isFirst, false)) continue;
        ShowTab(tab);
        ShowCategory(entry.category);
    }
}

Image& CatalogDock::CreateTab(std::string label, const Sprite& icon, DecoratorKit::Action fill) {
    Image& tab =
        DecoratorKit::CreateBarButton(m_tabScroll->content->Object(), std::move(label), ButtonStyle::Normal, {}, icon);
    tab.Object().SetName("Tab");
    tab.Object().Get<StackLayout>()->padding = {TAB_PADDING, TAB_PADDING, 0, 0};
    LabelOf(tab).style.size = TAB_FONT_SIZE;
    // Connected once the button exists, because the handler needs the tab itself. ShowTab must
    // come before `fill`, or it would clear the cards just made.
    ButtonOf(tab).Clicked.Connect(this, [this, clicked = Ref(&tab), fill] {
        ShowTab(*clicked);
        CenterTabOn(clicked->GetWidget());
        fill();
    });
    m_tabs.emplace_back(&tab);
    return tab;
}

void CatalogDock::ShowTab(const Image& tab) {
    for (const Ref<Image>& other : m_tabs) {
        DecoratorKit::ApplyStyle(*other, other.Get() == &tab ? ButtonStyle::Selected : ButtonStyle::Normal);
    }
    if (m_finishTiles) m_finishTiles->ShowWorkingFinish();
    // The tiles were built on the row's content, so they go before it is cleared.
    m_finishTiles.reset();
    m_cards.ClearCatalog();
}

void CatalogDock::CenterTabOn(const Widget& tab) {
    const Widget& content = *m_tabScroll->content;
    m_tabScroll->StopMoving();
    // A tab with its middle at 500, in a viewport 600 wide, gives an offset of 200, which puts it
    // in the centre.
    m_tabScroll->SetOffset(tab.RectIn(content).Center().x - m_tabScroll->Viewport().Size().x / 2);
}

void CatalogDock::ShowCategory(FurnitureCategory category) {
    // Cards are added to whatever the row holds, so ShowTab must have emptied it first.
    for (const FurnitureData* data : ListedPieces(category)) CreateCard(*data);
}

void CatalogDock::CreateCard(const FurnitureData& data) {
    Image& card = DecoratorKit::CreateButton(m_cards.Content(), data.DisplayName(), ButtonStyle::Item, {});
    // Update finds the card of the held piece by this name, so both places must build it alike.
    card.Object().SetName("Card_" + data.Key);
    // The strip's arrows count their step in cards of this width.
    card.GetWidget().preferredSize.x = CardStrip::CARD_WIDTH;

    Label& label = LabelOf(card);
    label.style.size = 19;
    label.style.minSize = 12;
    label.GetWidget().Stretch(Insets::All(4), {0, 0}, {1, 0.3f});

    Button& button = ButtonOf(card);
    // A piece without a picture still gets its card, with the name alone.
    if (const TexturePtr texture = m_icons.Find(data.Id)) {
        Image& icon = CreateDecal(card.Object(), "Icon", Color::White());
        icon.sprite.texture = texture;
        icon.keepAspect = true;
        // The icon begins at 0.28 of the card's height and the label ends at 0.3, so the two share
        // a thin band.
        icon.GetWidget().Stretch(Insets::All(6), {0, 0.28f});
        icon.Object().MoveToFirstSibling();
    }
    // The handlers copy the id and so do not depend on `data` staying where it is.
    button.Clicked.Connect(this, [this, id = data.Id] { CardClicked(id); });
    button.PointerDown.Connect(this, [this, id = data.Id](const PointerEvent& event) {
        if (event.button == MouseButton::Left) CardPressed(id, event.position);
    });
}

void CatalogDock::Update(bool dragging) {
    // During a drag the row must hold still, or the pointer would scroll it as well.
    m_cards.SetScrollable(!dragging);
    m_cards.UpdateCatalogScroll();
    if (m_finishTiles) m_finishTiles->RefreshFinishTiles();

    // A tint would not show on a black card, so the card of the piece in hand, or under the pointer, gets a rim.
    for (SceneObject* child : m_cards.Content().Children()) {
        const auto* button = child->Get<Button>();
        if (!button) continue;
        const bool isHeld = m_editor.Held() && child->Name() == "Card_" + m_editor.Held()->kind->data->Key;
        Image& card = *child->Get<Image>();
        // Set on every call, so the rim goes once the card is neither held nor hovered. On a card
        // that is both, the held colour wins.
        card.border = isHeld || button->IsHovered() ? 3 : 0;
        card.borderColor = isHeld ? DecoratorColors::AccentColor : Color::White().WithAlpha(0.6f);
    }
}

} // namespace pimlet
