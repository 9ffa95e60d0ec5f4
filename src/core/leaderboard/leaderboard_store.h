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
    // In place of a token, a proof starts with this.
    static constexpr std::string_view PROOF_PREFIX = "proof:";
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

    void Load();
    // Changes count as unsaved again once their write has failed.
    bool HasChangesToSave();
    // Save waits for the disk, and StartSaving does not.
    void Save();
    void StartSaving();

    // 32 lower-case hexadecimal digits, as a token.
    static bool IsServerId(std::string_view text);
    // Made once, at the first start, and kept; every client learns it. A client keeps one entry for each.
    const std::string& ServerId() const { return m_serverId; }
    EntryAdmission& Admission() { return m_admission; }

    const std::vector<LeaderboardData>& Entries() const { return m_dataPerLeaderboardId; }
    bool Has(int id) const { return id >= 0 && id < std::ssize(m_dataPerLeaderboardId); }
    bool IsFull() const { return Has(MAX_ENTRIES - 1); }
    // By the token, or by its proof for the challenge given to the claiming connection.
    bool IsOwnedBy(int id, std::string_view token, std::string_view challenge = {}) const;

    // Nothing when the board is full, or when the stored one could not be read: a new token would then replace the
    // one that the player holds for it.
    std::optional<Claim> Add(LeaderboardData entry);
    // The id must exist.
    void SetPoints(int id, int16_t points);
    void SetName(int id, const std::string& name);

private:
    void LoadServerId();

    std::string m_serverId;
    EntryAdmission m_admission;
    std::vector<LeaderboardData> m_dataPerLeaderboardId;
    std::vector<std::string> m_tokensPerLeaderboardId;
    bool m_changesToSave = false;
};

} // namespace pimlet
