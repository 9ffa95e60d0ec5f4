/*
 * Checks the server's store of leaderboard entries against real save files: who can prove an
 * entry, how the server's identity is kept, and what becomes of damaged files. Add hands out an id
 * and a secret token, and a player later proves the entry with that token or with a proof made
 * from it for one challenge. Most tests write or damage files while the engine is down and then
 * look at what the store makes of them. An entry that could not be kept must be refused, not
 * issued and lost.
 */
#include "core/leaderboard/leaderboard_store.h"

#include <fcntl.h>
#include <gmock/gmock.h>

#include "core/install.h"
#include "core/saves/save_utils.h"
#include "engine/base/text.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr const char* FILE_NAME = "SaveFileV5.json";

struct Leaderboard : Test {
    // Runs between while the engine is down, so the files written there are what the next start
    // reads. The store object stays the same, so Load has to replace what it held.
    void Restart(const std::function<void()>& between = {}) {
        engine.Restart(between);
        store.Load();
    }

    // What the files set aside next to the save hold.
    std::vector<std::string> CopiesAside() const {
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(engine.saves.Path())) {
            const std::string name = entry.path().filename();
            if (name.find(".corrupt-") != name.npos) copies.push_back(engine.saves.Read(name));
        }
        return copies;
    }

    TestEngine engine{{&InstallCore}};
    LeaderboardStore store;
};

TEST_F(Leaderboard, OnlyTheExactTokenProvesAnEntryAndTheFileDoesNotHoldIt) {
    const auto ann = store.Add({"Ann", 100}), bob = store.Add({"Bob", 200});
    store.Save();
    Restart();

    EXPECT_THAT(ann->token, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(engine.saves.Read(FILE_NAME), AllOf(HasSubstr("Ann"), Not(HasSubstr(ann->token))));
    EXPECT_TRUE(store.IsOwnedBy(0, ann->token) && store.IsOwnedBy(1, bob->token));
    // Another entry's token, the right one in capitals, and none at all.
    for (const std::string& wrong : {bob->token, ToUpper(ann->token), std::string()})
        EXPECT_FALSE(store.IsOwnedBy(0, wrong));
    // Two entries have the ids 0 and 1, so these lie just outside on either side.
    EXPECT_FALSE(store.IsOwnedBy(-1, ann->token) || store.IsOwnedBy(2, ann->token));
}

TEST_F(Leaderboard, TheServerIsKnownByAnIdentityOfItsOwnAndAnOldTokenIsProvenOnlyToIt) {
    // Nothing is saved yet, so this load is where the store gets its first identity.
    Restart();
    const std::string serverId = store.ServerId();
    EXPECT_THAT(serverId, MatchesRegex("[0-9a-f]{32}"));
    const auto ann = store.Add({"Ann", 100});
    store.Save();
    Restart();
    EXPECT_EQ(store.ServerId(), serverId) << "kept across a restart";

    // A server that claims this identity gets a proof for the challenge that it gave, which opens nothing here.
    const std::string challenge = LeaderboardStore::NewToken(), otherChallenge = LeaderboardStore::NewToken();
    const std::string proof = LeaderboardStore::ProofOf(ann->token, serverId, challenge);
    EXPECT_THAT(proof, Not(HasSubstr(ann->token)));
    EXPECT_TRUE(store.IsOwnedBy(0, proof, challenge));
    // Each case spoils one thing the proof depends on: the server's identity, the token, the
    // challenge or its full length. A proof made for an empty challenge matches what is given and
    // must still be refused, or it could be used again on other connections.
    const std::pair<std::string, std::string> wrong[] = {
        {LeaderboardStore::ProofOf(ann->token, LeaderboardStore::NewToken(), challenge), challenge},
        {LeaderboardStore::ProofOf(LeaderboardStore::NewToken(), serverId, challenge), challenge},
        {proof, otherChallenge},
        {proof, ""},
        {LeaderboardStore::ProofOf(ann->token, serverId, ""), ""},
        {std::string(LeaderboardStore::PROOF_PREFIX), challenge},
        {proof.substr(0, proof.size() - 1), challenge},
    };
    for (const auto& [offered, given] : wrong) EXPECT_FALSE(store.IsOwnedBy(0, offered, given)) << offered << given;
}

// Two servers started from one copied folder share the identity, and give a player a pair each: an offer of both
// proves the one that each server holds, wherever it stands in the offer.
TEST_F(Leaderboard, AnOfferOfSeveralPairsProvesTheFirstThatHolds) {
    const auto ann = store.Add({"Ann", 100}), bob = store.Add({"Bob", 100});
    const std::string challenge = LeaderboardStore::NewToken();
    // stranger names Bob's entry with a wrong token, and lost names an entry that does not exist.
    const LeaderboardStore::Claim stranger{1, LeaderboardStore::NewToken()}, lost{7, LeaderboardStore::NewToken()};
    const auto offer = [&](std::vector<LeaderboardStore::Claim> claims, std::string_view given) {
        // The offer is split into the first claim's id and one text that holds all the proofs.
        const auto [id, proofs] = LeaderboardStore::OfferOf(claims, store.ServerId(), challenge);
        return store.FirstOwned(id, proofs, given);
    };
    // The result is the id of the proven entry, or -1. Zero is a valid id, so it must not be read
    // as failure.
    EXPECT_EQ(offer({*ann}, challenge), 0);
    EXPECT_EQ(offer({stranger, lost, *bob}, challenge), 1);
    EXPECT_EQ(offer({lost, *ann, *bob}, challenge), 0) << "the first that holds";
    EXPECT_EQ(offer({stranger, lost}, challenge), -1);
    EXPECT_EQ(offer({stranger, *bob}, LeaderboardStore::NewToken()), -1) << "another connection's challenge";
    EXPECT_EQ(offer({}, challenge), -1);

    // A forged offer names another entry than its proof's, or is not one at all.
    const std::string bobsProof = LeaderboardStore::ProofOf(bob->token, store.ServerId(), challenge);
    // Further pairs follow the first proof as ";id:proof". Bob's genuine proof must not open entry
    // 0, nor count when its id is absent or has a space in it.
    for (const std::string& forged : {fmt::format("x;0:{}", bobsProof), fmt::format("x;1 :{}", bobsProof),
                                      fmt::format("x;:{}", bobsProof), std::string("x;;;;"), bobsProof + ";"}) {
        EXPECT_EQ(store.FirstOwned(0, forged, challenge), -1) << forged;
    }
    std::string many = "x";
    // The "x" and these make MAX_OFFERED pairs, all of them wrong. Bob's valid pair comes one
    // after that and must not be looked at.
    for (size_t pair = 1; pair < LeaderboardStore::MAX_OFFERED; ++pair) many += ";7:x";
    EXPECT_EQ(store.FirstOwned(0, many + ";1:" + bobsProof, challenge), -1) << "no more pairs than a player offers";
}

TEST_F(Leaderboard, AnIdentityIsReadInAnyFormItIsWrittenAndADamagedOneIsNeverReplacedUnasked) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    // Capitals, surrounding white space, hyphens, braces and inner spaces all lead to the same 32
    // digits. The "\\n" is an escape inside the JSON text and becomes a line end when that is
    // read.
    for (const std::string& written : std::vector<std::string>{
             ToUpper(id), " " + id + "\\n", "01234567-89AB-CDEF-0123-456789ABCDEF",
             "{01234567-89ab-cdef-0123-456789abcdef}", "0123 4567 89ab cdef 0123 4567 89ab cdef"}) {
        Restart([&] { engine.saves.Write(FILE_NAME, fmt::format(R"({{"SERVER_ID_SERVER_KEY": "{}"}})", written)); });
        EXPECT_EQ(store.ServerId(), id) << written;
        EXPECT_FALSE(store.IsIdentityDamaged());
    }

    // One digit that is not hexadecimal, an empty text, a number and an object. Each brings its
    // own quotes, so the format string below has none.
    for (const std::string damaged : {R"("0123456789abcdef0123456789abcdeg")", R"("")", "17", R"({"a":1})"}) {
        Restart([&] { engine.saves.Write(FILE_NAME, fmt::format(R"({{"SERVER_ID_SERVER_KEY": {}}})", damaged)); });
        EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("every returning player"))) << damaged;
        EXPECT_TRUE(store.IsIdentityDamaged());
        // The server still runs under a new identity, but only for this run until the operator
        // accepts it.
        EXPECT_THAT(store.ServerId(), MatchesRegex("[0-9a-f]{32}"));
        EXPECT_FALSE(store.Add({"Ann", 100})) << "no entry under an identity that a restart would lose";
        Restart();
        // The restart reports the same damage again; taking the errors keeps them out of later
        // checks.
        engine.TakeErrors();
        EXPECT_THAT(engine.saves.Read(FILE_NAME), HasSubstr(damaged)) << "left as it was";

        // Accepting must keep the identity already in use, not make another one.
        const std::string chosen = store.ServerId();
        ASSERT_TRUE(store.AcceptNewIdentity());
        EXPECT_TRUE(store.Add({"Ann", 100}));
        Restart();
        EXPECT_EQ(store.ServerId(), chosen);
        EXPECT_FALSE(store.IsIdentityDamaged());
        // The damaged value is moved to a key of its own, so the operator can still recover it.
        EXPECT_THAT(engine.saves.Read(FILE_NAME),
                    HasSubstr(fmt::format(R"("SERVER_ID_DAMAGED_SERVER_KEY": {})", damaged)));
    }
    EXPECT_FALSE(store.AcceptNewIdentity()) << "a sound identity stays";
}

// And the last try, at a stop, says whether the entries are kept.
TEST_F(Leaderboard, AFailedWriteIsTriedAgain) {
    store.Add({"Ann", 100});
    const fs::path obstacle = engine.saves.Path() / (std::string(FILE_NAME) + ".copying");
    // A directory that is not empty stands where the temporary copy would be written, so it can be
    // neither opened for writing nor replaced by a file.
    fs::create_directories(obstacle / "full");
    EXPECT_FALSE(store.Save());
    EXPECT_THAT(engine.TakeErrors(), Not(IsEmpty()));
    // A failed save must leave the changes marked as unsaved, or the next try would have nothing
    // to write.
    EXPECT_TRUE(store.HasChangesToSave());

    fs::remove_all(obstacle);
    EXPECT_TRUE(store.Save());
    Restart();
    EXPECT_THAT(store.Entries(), ElementsAre(LeaderboardData{"Ann", 100}));
}

TEST_F(Leaderboard, ADamagedListIsCopiedAsideBeforeANewOneReplacesIt) {
    // The file is valid JSON but holds a text where the list should be, so only the list is
    // damaged.
    Restart([&] { engine.saves.Write(FILE_NAME, R"({"LEADERBOARD_DATA_SERVER_KEY": "mangled"})"); });
    EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("damaged")));
    EXPECT_TRUE(store.Add({"Ann", 100}));
    store.Save();
    EXPECT_THAT(CopiesAside(), ElementsAre(HasSubstr("mangled")));
}

TEST_F(Leaderboard, ASecondCopyOfTheServerSetsNothingAside) {
    // Declared outside the lambda so that the lock is held until the test ends, as by another
    // running server.
    std::optional<OpenFile> firstCopy;
    Restart([&] {
        engine.saves.Write(FILE_NAME, R"({"LEADERBOARD_DATA_SERVER_KEY": 7})");
        firstCopy.emplace(engine.saves.Path() / (std::string(FILE_NAME) + ".lock"), O_RDWR).LockExclusive();
    });
    EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("damaged")));
    // The files belong to the copy that holds the lock, so this one may report the damage but not
    // touch them.
    EXPECT_THAT(CopiesAside(), IsEmpty());
    EXPECT_TRUE(store.Add({"Ann", 100}));
    EXPECT_TRUE(store.Save()) << "a copy that writes nothing loses nothing at its stop";
}

// The unreadable file is set aside and the backup restored in the same second as the backup's list is copied aside.
TEST_F(Leaderboard, AnUnreadableFileAndADamagedBackupAreBothKept) {
    Restart([&] {
        engine.saves.Write(FILE_NAME, "garbage");
        engine.saves.Write(std::string(FILE_NAME) + ".bak", R"({"LEADERBOARD_DATA_SERVER_KEY": "mangled"})");
    });
    EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("damaged")));
    // Two copies must exist side by side, so their names have to differ even within one second.
    EXPECT_THAT(CopiesAside(), UnorderedElementsAre("garbage", HasSubstr("mangled")));
}

TEST_F(Leaderboard, NoTokenIsIssuedWhileTheFileCannotBeRead) {
    // A directory under the save's name exists but cannot be read as a file, whatever rights the
    // user has.
    Restart([&] { fs::create_directory(engine.saves.Path() / FILE_NAME); });
    engine.TakeErrors();
    ASSERT_TRUE(SaveUtils::ReadFailed());
    EXPECT_FALSE(store.Add({"Ann", 100}));
}

TEST_F(Leaderboard, AFullBoardTakesNobodyAndLostTokensAreNobodys) {
    // Fills the ids 0 to 32765 with entries that have no token, leaving one place.
    SaveUtils::Save(LeaderboardStore::LEADERBOARD_DATA_KEY, std::vector<LeaderboardData>(32766));
    store.Load();
    // An entry without a stored token cannot be claimed by offering an arbitrary one.
    EXPECT_FALSE(store.IsOwnedBy(5, LeaderboardStore::NewToken()));
    const auto last = store.Add({"Ann", 100});
    // 32766 is the last id given out; the next Add is refused instead of going on to 32767.
    EXPECT_TRUE(last->id == 32766 && store.IsOwnedBy(last->id, last->token));
    EXPECT_FALSE(store.Add({"Bob", 100}));
}

} // namespace
} // namespace pimlet
