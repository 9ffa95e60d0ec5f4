/*
 * Reads a save folder straight from its files, so that receipts can be looked up in it. The
 * constructor does all the reading, which makes each object a snapshot: what is written later does
 * not show. FindMissing counts the votes itself and leaves the other kinds to Holds.
 */
#include "saved_town.h"

#include "core/leaderboard/leaderboard_store.h"
#include "core/saves/save_utils.h"
#include "housing/layout_codec.h"
#include "housing/server/house_store.h"

namespace pimlet {
namespace {

struct House {
    int32_t id = 0;
    std::string pieces;

    void Store(StoredFields& fields) { fields("HouseId", id)("Pieces", pieces); }
};

struct Letter {
    std::string body;

    void Store(StoredFields& fields) { fields("Body", body); }
};

template <class T>
std::vector<T> ListAt(KeyValueFile file, std::string_view key) {
    // A key that is absent gives an empty list, so a town without houses or letters is no error.
    return file.Has(key) ? file.Load(key).To<std::vector<T>>() : std::vector<T>{};
}

KeyValueFile FileNamed(const std::filesystem::path& saves, std::string_view name) {
    // replace_extension cuts a name at its last dot, so the names passed in must not contain one.
    return KeyValueFile((saves / name).replace_extension(KeyValueFile::EXTENSION));
}

} // namespace

std::string SavedTown::MainFileName() {
    return fmt::format("SaveFileV{}{}", SaveUtils::SAVE_VERSION, KeyValueFile::EXTENSION);
}

SavedTown::SavedTown(const std::filesystem::path& saves) {
    for (const House& house : ListAt<House>(FileNamed(saves, HouseStore::SAVE_FILE), HouseStore::SAVE_KEY)) {
        // value() throws when the pieces cannot be decoded, so a damaged house does not pass for
        // an empty one.
        const FurnitureLayout layout = LayoutCodec::TryDecodeLayout(house.pieces).value();
        // The yaw of the first item serves as the revision of the house, and an empty layout
        // counts as revision 0.
        m_revisionByHouse[std::to_string(house.id)] = layout.empty() ? 0 : layout.front().Yaw;
    }
    for (const Letter& letter : ListAt<Letter>(FileNamed(saves, "Mail"), "LETTERS")) m_letters.push_back(letter.body);

    KeyValueFile mainFile(saves / MainFileName());
    for (const auto& entry : ListAt<LeaderboardData>(mainFile, LeaderboardStore::LEADERBOARD_DATA_KEY)) {
        // A name that is listed twice keeps its highest points: 40 and 25 give 40.
        m_pointsByName[entry.Name] = std::max<int>(m_pointsByName[entry.Name], entry.AchievementPoints);
    }
    for (const std::string& key : mainFile.Keys()) {
        // The first number of each list is added to the votes, so lists that begin with 3 and 5
        // give 8. An empty list throws.
        if (key.ends_with("_SERVER_LIST")) m_votes += ListAt<int32_t>(mainFile, key).at(0);
    }
}

std::vector<Receipt> SavedTown::FindMissing(const std::vector<Receipt>& receipts, int earlierVotes) const {
    std::vector<Receipt> missing;
    int votes = earlierVotes;
    for (const Receipt& receipt : receipts) {
        // With 10 earlier votes, 4 vote receipts and 12 votes saved, the count runs 11, 12, 13,
        // 14, so the newest two are missing.
        if (receipt.kind == Receipt::Kind::Vote ? ++votes > m_votes : !Holds(receipt)) missing.push_back(receipt);
    }
    return missing;
}

bool SavedTown::Holds(const Receipt& receipt) const {
    if (receipt.kind == Receipt::Kind::Letter) {
        return std::ranges::any_of(m_letters,
                                   [&](const std::string& body) { return body.starts_with(receipt.subject); });
    }
    const auto& values = receipt.kind == Receipt::Kind::Layout ? m_revisionByHouse : m_pointsByName;
    const auto found = values.find(receipt.subject);
    // A higher number also proves the receipt, since later changes replace earlier ones: a saved 7
    // covers a receipt for 5.
    return found != values.end() && found->second >= receipt.value;
}

} // namespace pimlet
