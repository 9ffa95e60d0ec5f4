// The name over an avatar: its text, its lettering for the rank, and when it shows.
#pragma once

#include <string>

namespace pimlet {

class NetworkedPimlet;

class PimletNamePlate {
public:
    static bool NamesHidden();
    static void SetNamesHidden(bool hidden);

    // Each frame: a name that would hide inside the avatar riding on it goes up, one line above its rider's.
    static void StackOverRiders();

    // The name inside the language's pattern for someone who is away, with the pattern's own words small and faint.
    static std::string FormatAfkName(const std::string& userName);

    explicit PimletNamePlate(NetworkedPimlet& pimlet);

    void StartClient();
    std::string DisplayName() const;
    void ApplyNameVisibility();

private:
    void RefreshNameText();
    void RefreshMaterial();

    NetworkedPimlet& m_pimlet;
};

} // namespace pimlet
