// The Room tab's tiles for the walls and the floor. The mouse previews one by resting on it, and a click chooses it.
#pragma once

#include "decorator/placement/room_editor.h"
#include "housing/catalogues/room_finish_database.h"

namespace pimlet {

class Image;

class FinishTiles : public Tracked {
public:
    FinishTiles(SceneObject& strip, RoomEditor& editor, const RoomFinishDatabase& database);

    void RefreshFinishTiles();
    void ShowWorkingFinish();

private:
    struct Tile {
        Ref<Image> image;
        RoomSurface surface;
        uint8_t id;
    };

    void BuildFinishGroup(SceneObject& strip, RoomSurface surface, std::string title);
    void CreateFinishTile(SceneObject& group, int slot, RoomSurface surface, const RoomFinish& finish);
    uint8_t FindFinishLike(RoomSurface surface) const;
    bool IsChosen(const Tile& tile) const;
    RoomFinishes WorkingFinishWith(const Tile& tile) const;
    void PreviewFinish(const Tile& tile);

    RoomEditor& m_editor;
    const RoomFinishDatabase& m_database;
    RoomFinishes m_originalLike; // the tiles that look like the room as it was built
    std::vector<Tile> m_tiles;
};

} // namespace pimlet
