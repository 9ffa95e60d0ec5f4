// The server's leaderboard entries and the proof of who owns each, kept in the main save file with the server's own
// identity and what each address may still open. An entry's id is its index, and no entry is ever removed. Only the
// tokens' hashes are kept.
#pragma once

#include "core/leaderboard/entry_admission.h"
#include "core/messages/leaderboard_data.h"

namespace pimlet {

class LeaderboardStore {
public:
    static constexpr std::string_view LEADERBOARD_DATA_KEY = "LEADERBOARD_DATA_SERVER_KEY";
    static constexpr std::string_view LEADERBOARD_TOKENS_KEY = "LEADERBOARD_TOKENS_SERVER_KEY";
    static constexpr std::string_view LEADERBOARD_ADMISSION_KEY = "LEADERBOARD_ADMISSION_SERVER_KEY";
    static constexpr std::string_view SERVER_ID_KEY = "SERVER_ID_SERVER_KEY";
    // Where an identity that could not be read is kept once an operator has given the server a new one.
    static constexpr std::string_view DAMAGED_SERVER_ID_KEY = "SERVER_ID_DAMAGED_SERVER_KEY";
    // In place of a token, a proof starts with this.
    static constexpr std::string_view PROOF_PREFIX = "proof:";
    // Between the proofs of one offer.
    static constexpr char OFFER_SEPARATOR = ';';
    // A player offers at most this many pairs to one server.
    static constexpr size_t MAX_OFFERED = 8;
    static constexpr int MAX_ENTRIES = 32767;

    struct Claim {
        int16_t id;
        std::string token;
    };

    // 32 lower-case hexadecimal digits, from the secure generator.
    static std::string NewToken();
    // What a player offers in place of the token to a server that gives an identity: it shows the server that issued
    // the token that the player holds it, and answers the challenge of one connection. Any other server, even one
    // that claims the same identity, learns nothing from it that the issuing server would take later.
    static std::string ProofOf(std::string_view token, std::string_view serverId, std::string_view challenge);
    // Several pairs in one offer, the first one's id apart: "proof:...;ID:proof:...". Two servers started from one
    // copied folder share an identity, and so does a server that pretends to be another, so a player may hold more
    // than one pair for it. An older server takes only a single proof.
    struct Offer {
        int16_t id = -1;
        std::string proofs;
    };
    static Offer OfferOf(const std::vector<Claim>& claims, std::string_view serverId, std::string_view challenge);

    void Load();
    // Changes count as unsaved again once their write has failed.
    bool HasChangesToSave();
    // Save waits for the disk, and StartSaving does not. False when changes could not be written.
    bool Save();
    void StartSaving();

    // 32 lower-case hexadecimal digits, as a token.
    static bool IsServerId(std::string_view text);
    // The identity in any form that a person may have written it in: capitals, spaces, dashes or braces. Nothing when
    // it is not 32 hexadecimal digits in any of them.
    static std::optional<std::string> ReadServerId(std::string_view text);
    // Made once, at the first start, and kept; every client learns it. A client keeps its entries under it.
    const std::string& ServerId() const { return m_serverId; }
    // The stored identity could not be read. It is left as it is, and the server runs under a new one that is not
    // saved and opens no entries, until an operator accepts the new one: every returning player would get a second
    // entry under it.
    bool IsIdentityDamaged() const { return m_identityDamaged; }
    // Keeps the damaged identity aside and saves the one that the server runs under. False when the write failed.
    bool AcceptNewIdentity();
    EntryAdmission& Admission() { return m_admission; }

    const std::vector<LeaderboardData>& Entries() const { return m_dataPerLeaderboardId; }
    bool Has(int id) const { return id >= 0 && id < std::ssize(m_dataPerLeaderboardId); }
    bool IsFull() const { return Has(MAX_ENTRIES - 1); }
    // By the token, or by its proof for the challenge given to the claiming connection.
    bool IsOwnedBy(int id, std::string_view token, std::string_view challenge = {}) const;
    // The id of the first pair of the offer that holds, or -1.
    int FirstOwned(int id, std::string_view offer, std::string_view challenge) const;

    // Nothing when the board is full, when the stored one could not be read (a new token would then replace the one
    // that the player holds for it), or while the identity is damaged.
    std::optional<Claim> Add(LeaderboardData entry);
    // The id must exist.
    void SetPoints(int id, int16_t points);
    void SetName(int id, const std::string& name);

private:
    void LoadServerId();

    std::string m_serverId;
    bool m_identityDamaged = false;
    EntryAdmission m_admission;
    std::vector<LeaderboardData> m_dataPerLeaderboardId;
    std::vector<std::string> m_tokensPerLeaderboardId;
    bool m_changesToSave = false;
};

} // namespace pimlet
