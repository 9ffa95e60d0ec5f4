// The thumbnails on the catalogue's cards. Each is rendered once, and kept from one session to the next.
#pragma once

#include <map>

#include "engine/render/texture.h"

namespace pimlet {

struct FurnitureData;

// Whether players are offered the piece.
bool IsListed(const FurnitureData& data);

class FurnitureIcons {
public:
    void RenderIcons();
    // Null for a piece that has none.
    TexturePtr Find(int16_t catalogId) const;

private:
    std::map<int16_t, TexturePtr> m_icons;
};

} // namespace pimlet
