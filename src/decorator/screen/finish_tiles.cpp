/*
 * Builds the tiles for wall and floor finishes and ties them to the edited room. A click sends the
 * editor a full pair of finishes, while hovering only paints the interior and leaving paints the
 * draft's working finish again. Each tile keeps its surface and finish id, from which both its
 * chosen mark and the resulting pair are worked out.
 */
#include "decorator/screen/finish_tiles.h"

#include "core/localization/l10n.h"
#include "decorator/screen/card_strip.h"
#include "decorator/screen/screen_parts.h"

namespace pimlet {
namespace {

constexpr float FINISH_TILE_WIDTH = 96, FINISH_TILE_STEP = FINISH_TILE_WIDTH + CardStrip::CARD_SPACING;
constexpr float FINISH_HEADER_HEIGHT = 26, FINISH_HEADER_GAP = 4;
constexpr float FINISH_DIVIDER_WIDTH = 2, FINISH_SWATCH_INSET = 6;
constexpr float LABEL_SHARE = 0.3f;
constexpr float SAME_COLOR_TOLERANCE = 0.01f;
constexpr float FINISH_TEXTURE_METERS = 4, FINISH_SWATCH_METERS = 1.2f;
constexpr std::string_view WALLPAPER_TEXTURE_PREFIX = "Wallpaper_";

// Returns a reference, so a caller can replace one surface's id and leave the other alone.
uint8_t& IdOf(RoomFinishes& finishes, RoomSurface surface) {
    return surface == RoomSurface::Wall ? finishes.wall : finishes.floor;
}

bool LookAlike(const RoomFinishDatabase::Swatch& a, const RoomFinishDatabase::Swatch& b) {
    const Color apart = a.color - b.color;
    return a.texture && a.texture == b.texture &&
           std::max({std::abs(apart.r), std::abs(apart.g), std::abs(apart.b)}) <= SAME_COLOR_TOLERANCE;
}

void AddSwatch(SceneObject& tile, RoomSurface surface, const RoomFinish& finish) {
    const auto [texture, color] = RoomFinishDatabase::GetSwatch(finish.Base, finish.Tint);
    Image& swatch = CreateDecal(tile, "Swatch", color, DecoratorKit::BUTTON_RADIUS - FINISH_SWATCH_INSET / 2);
    swatch.GetWidget().Stretch(Insets::All(FINISH_SWATCH_INSET), {0, LABEL_SHARE});
    swatch.Object().MoveToFirstSibling();
    // Without a texture the swatch stays a flat patch of its color.
    if (!texture) return;
    const bool isWallpaper = surface == RoomSurface::Wall && texture->Name().starts_with(WALLPAPER_TEXTURE_PREFIX);
    // 1.2 / 4 = 0.3, so the patch spans 30% of the texture along each axis. A wallpaper is shown
    // whole instead, with its vertical axis reversed.
    const Rect patch{{0, 0}, Vec2{FINISH_SWATCH_METERS / FINISH_TEXTURE_METERS}};
    swatch.sprite = {.texture = texture, .uv = isWallpaper ? Rect{{0, 1}, {1, 0}} : patch};
}

} // namespace

FinishTiles::FinishTiles(SceneObject& strip, RoomEditor& editor, const RoomFinishDatabase& database)
    : m_editor(editor), m_database(database) {
    BuildFinishGroup(strip, RoomSurface::Wall, L10n::Get(L10n::UI, "housing.finish.walls"));
    CreateDecal(strip, "Divider", Color::White().WithAlpha(0.12f)).GetWidget().preferredSize.x = FINISH_DIVIDER_WIDTH;
    BuildFinishGroup(strip, RoomSurface::Floor, L10n::Get(L10n::UI, "housing.finish.floor"));
}

void FinishTiles::BuildFinishGroup(SceneObject& strip, RoomSurface surface, std::string title) {
    const std::vector<RoomFinish>& finishes = m_database.Get(surface);
    Widget& group = Widget::Create(strip, surface == RoomSurface::Wall ? "Wall" : "Floor");
    // Each tile brings one gap with it, and the last gap is taken off again: five tiles are 5 * 96
    // wide plus four gaps.
    group.preferredSize.x = static_cast<float>(finishes.size()) * FINISH_TILE_STEP - CardStrip::CARD_SPACING;

    Label& heading = CreateLine(group.Object(), "Title", 20, Align::Left, std::move(title), 0.7f);
    heading.style.bold = heading.style.upperCase = true;
    // Both vertical anchors lie on the group's top edge, so the negative bottom inset makes a band
    // 26 high below it.
    heading.GetWidget().Stretch({4, 0, 0, -FINISH_HEADER_HEIGHT}, {0, 1}, {1, 1});

    for (int slot = 0; slot < std::ssize(finishes); ++slot)
        CreateFinishTile(group.Object(), slot, surface, finishes[slot]);
    // Looked up once while building, and used by IsChosen for as long as the surface keeps its
    // original finish.
    IdOf(m_originalLike, surface) = FindFinishLike(surface);
}

void FinishTiles::CreateFinishTile(SceneObject& group, int slot, RoomSurface surface, const RoomFinish& finish) {
    Image& image =
        DecoratorKit::CreateButton(group, RoomFinishDatabase::GetDisplayName(surface, finish), ButtonStyle::Item, {});
    image.Object().SetName(fmt::format("Finish{}", finish.Id));
    // Both horizontal anchors lie on the group's left edge, hence the negative right inset: slot 0
    // gets 0 and -96, so it spans 0 to 96.
    const float left = static_cast<float>(slot) * FINISH_TILE_STEP;
    image.GetWidget().Stretch({left, -left - FINISH_TILE_WIDTH, FINISH_HEADER_HEIGHT + FINISH_HEADER_GAP, 0}, {0, 0},
                              {0, 1});
    AddSwatch(image.Object(), surface, finish);

    Label& label = LabelOf(image);
    label.style.size = 17;
    label.style.minSize = 11;
    label.GetWidget().Stretch(Insets::All(3), {0, 0}, {1, LABEL_SHARE});

    // A copy, not a reference into m_tiles, because the vector may move its elements as more tiles
    // are added while the handlers below live on.
    const Tile tile = m_tiles.emplace_back(Tile{&image, surface, finish.Id});
    Button& button = ButtonOf(image);
    button.Clicked.Connect(this, [this, tile] {
        // Clicking the tile that is already chosen makes no edit.
        if (!IsChosen(tile)) m_editor.SetFinish(WorkingFinishWith(tile));
    });
    button.PointerEntered.Connect(this, [this, tile](const PointerEvent&) { PreviewFinish(tile); });
    button.PointerExited.Connect(this, [this](const PointerEvent&) { ShowWorkingFinish(); });
}

// Compares the material the room was built with, untinted, against each finish in database order.
// The first match wins, and ORIGINAL is returned when there is none.
uint8_t FinishTiles::FindFinishLike(RoomSurface surface) const {
    const MaterialPtr material = m_editor.Room().Interior().GetOriginalMaterial(surface);
    const auto asBuilt = RoomFinishDatabase::GetSwatch(material, Color::White());
    for (const RoomFinish& finish : m_database.Get(surface)) {
        if (LookAlike(asBuilt, RoomFinishDatabase::GetSwatch(finish.Base, finish.Tint))) return finish.Id;
    }
    return RoomFinishDatabase::ORIGINAL;
}

bool FinishTiles::IsChosen(const Tile& tile) const {
    const uint8_t working = m_editor.Draft().WorkingFinish().Of(tile.surface);
    // ORIGINAL in the draft stands for the room as built, so the tile that looks like it is marked
    // instead. With a lookalike of 3, ORIGINAL marks tile 3, while a working finish of 5 marks
    // tile 5.
    return tile.id == (working == RoomFinishDatabase::ORIGINAL ? m_originalLike.Of(tile.surface) : working);
}

RoomFinishes FinishTiles::WorkingFinishWith(const Tile& tile) const {
    // Starts from the working pair so the other surface is kept: wall 2 and floor 7 with floor
    // tile 4 gives wall 2 and floor 4.
    RoomFinishes finishes = m_editor.Draft().WorkingFinish();
    IdOf(finishes, tile.surface) = tile.id;
    return finishes;
}

// Derives every tile's style from the draft, so one call is enough whatever changed the finish.
void FinishTiles::RefreshFinishTiles() {
    for (const Tile& tile : m_tiles) {
        DecoratorKit::ApplyStyle(*tile.image, IsChosen(tile) ? ButtonStyle::Selected : ButtonStyle::Item);
    }
}

// Under the menu or a confirmation the pointer reaches no tile.
void FinishTiles::PreviewFinish(const Tile& tile) {
    // The preview touches only the interior, never the draft, which is why ShowWorkingFinish can
    // undo it.
    if (!m_editor.Held() && DecoratorKit::IsMouseInput())
        m_editor.Room().Interior().ApplyFinish(WorkingFinishWith(tile));
}

void FinishTiles::ShowWorkingFinish() {
    m_editor.Room().Interior().ApplyFinish(m_editor.Draft().WorkingFinish());
}

} // namespace pimlet
