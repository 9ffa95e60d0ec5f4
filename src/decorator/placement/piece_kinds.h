// The catalogue's pieces as placement sees them: each with the boxes of its template, measured once.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "decorator/rules/piece_box.h"
#include "engine/physics/geometry/solid.h"
#include "housing/catalogues/furniture_database.h"

namespace pimlet {

struct PieceKind {
    bool IsWallPiece() const { return data->Surface == FurnitureSurface::Wall; }
    bool IsFlatWallPiece() const;

    const FurnitureData* data = nullptr;
    std::optional<PieceBox> box; // without one, a piece is placed by its origin and is in nothing's way
    std::vector<Solid> bodies;   // its shape more closely, so that a chair can be pushed under a table
};

class PieceKinds {
public:
    // Null for an id that the catalogue lacks.
    const PieceKind* Find(int16_t catalogId) const;

private:
    mutable std::map<int16_t, PieceKind> m_measured;
};

} // namespace pimlet
