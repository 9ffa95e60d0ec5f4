// What a server's save folder holds, to be checked against the receipts of its residents.
#pragma once

#include <filesystem>
#include <map>

#include "clients/resident.h"

namespace pimlet {

class SavedTown {
public:
    static std::string MainFileName();

    // Throws when a file is damaged.
    explicit SavedTown(const std::filesystem::path& saves);

    // Votes have no names, so those that the folder held earlier must be known. The receipts are oldest first.
    std::vector<Receipt> FindMissing(const std::vector<Receipt>& receipts, int earlierVotes) const;
    int Votes() const { return m_votes; }

private:
    bool Holds(const Receipt& receipt) const;

    std::map<std::string, int> m_revisionByHouse;
    std::map<std::string, int> m_pointsByName;
    std::vector<std::string> m_letters;
    int m_votes = 0;
};

} // namespace pimlet
