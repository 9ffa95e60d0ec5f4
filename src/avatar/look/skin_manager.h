// Keeps the skin catalogue, and the skin and name that the player chose on the character page.
#pragma once

#include <string>
#include <utility>

#include "core/singleton.h"

namespace pimlet {

class PimletSkinDatabase;

class SkinManager : public Singleton<SkinManager> {
public:
    static constexpr std::string_view DATABASE_RESOURCE = "PimletSkinDatabase";

    // Null when the catalogue is missing.
    static const PimletSkinDatabase* Database();

    void SetSkinAndUsername(int32_t skinId, std::string username);
    std::pair<int32_t, std::string> GetSkinAndUsername() const { return {m_selectedSkinId, m_selectedUsername}; }

private:
    void ClaimInstance() override;

    int32_t m_selectedSkinId = 0;
    std::string m_selectedUsername = "Pimlet";
};

} // namespace pimlet
