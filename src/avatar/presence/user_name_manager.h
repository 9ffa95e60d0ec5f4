// How the name over an avatar is lettered at each rank.
#pragma once

#include "core/rank.h"
#include "core/singleton.h"
#include "engine/base/color.h"

namespace pimlet {

class Label;

struct NameMaterial {
    Color face = Color::White();
    Color outline = Color::Black();

    void Describe(Fields& fields);
    void ApplyTo(Label& label) const;
};

class UserNameManager : public Singleton<UserNameManager> {
public:
    void Describe(Fields& fields) override;

    const NameMaterial& GetMaterialPerRank(Rank rank) const { return m_materialPerRank.at(static_cast<size_t>(rank)); }

private:
    std::array<NameMaterial, static_cast<size_t>(Rank::DIAMOND) + 1> m_materialPerRank;
};

} // namespace pimlet
