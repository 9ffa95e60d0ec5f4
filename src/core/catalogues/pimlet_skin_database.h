// The skins that a player can choose from. The first is the default.
#pragma once

#include "core/catalogues/lookup.h"
#include "core/localization/l10n.h"
#include "core/rank.h"
#include "engine/content/object_template.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace pimlet {

class Fields;

class PimletSkinData {
public:
    void Describe(Fields& fields);
    std::string DisplayName() const { return L10n::Get(m_localizedName, m_displayName); }
    bool IsUnlocked(Rank rank) const { return rank >= RequiredRank; }

    int32_t Id = -1;
    ObjectTemplate Template; // the networked avatar
    MaterialPtr Material;
    MeshPtr Mesh;
    ObjectTemplate Accessory;
    Rank RequiredRank = Rank::NONE;

private:
    std::string m_displayName = "New skin";
    LocalizedString m_localizedName;
};

class PimletSkinDatabase {
public:
    static constexpr std::string_view RESOURCE = "PimletSkinDatabase";

    void Describe(Fields& fields);
    const std::vector<PimletSkinData>& Skins() const { return m_skins; }
    int Count() const { return static_cast<int>(m_skins.size()); }

    // Each gives null for an empty catalogue.
    const PimletSkinData* Default() const { return m_skins.empty() ? nullptr : &m_skins.front(); }
    const PimletSkinData* TryGetSkin(int32_t id) const { return FindById(m_skins, id); }
    const PimletSkinData* GetSkinOrDefault(int32_t id) const;
    const PimletSkinData* GetRandomSkin() const;

    // -1 for an unknown id.
    int IndexOf(int32_t id) const;

private:
    std::vector<PimletSkinData> m_skins;
};

} // namespace pimlet
