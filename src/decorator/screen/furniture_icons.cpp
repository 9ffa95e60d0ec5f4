/*
 * Renders the thumbnails that listed furniture still lacks in one batch, and keeps them by
 * catalogue id for lookup.
 */
#include "decorator/screen/furniture_icons.h"

#include "housing/catalogues/furniture_database.h"
#include "housing/catalogues/furniture_icon_renderer.h"

namespace pimlet {
namespace {

constexpr int ICON_SIZE = 128, ICON_SAMPLES = 4;

} // namespace

bool IsListed(const FurnitureData& data) {
    return !data.IsAuthoringOnly();
}

void FurnitureIcons::RenderIcons() {
    const FurnitureDatabase* database = FurnitureDatabase::Instance();
    if (!database) return;
    std::vector<const FurnitureData*> missing;
    for (const FurnitureData& data : database->Furniture()) {
        // Pieces that already have an icon are skipped, so calling again costs little once all are
        // there.
        if (IsListed(data) && !m_icons.contains(data.Id)) missing.push_back(&data);
    }
    if (missing.empty()) return;
    FurnitureIconRenderer::Render(missing, ICON_SIZE, ICON_SAMPLES,
                                  [&](const FurnitureData& data, TexturePtr icon) { m_icons[data.Id] = icon; });
}

TexturePtr FurnitureIcons::Find(int16_t catalogId) const {
    // Searches without inserting: an empty entry would make RenderIcons take the piece for done.
    const auto found = m_icons.find(catalogId);
    return found == m_icons.end() ? nullptr : found->second;
}

} // namespace pimlet
