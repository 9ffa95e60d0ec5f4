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
    for (const std::string& wrong : {bob->token, ToUpper(ann->token), std::string()})
        EXPECT_FALSE(store.IsOwnedBy(0, wrong));
    EXPECT_FALSE(store.IsOwnedBy(-1, ann->token) || store.IsOwnedBy(2, ann->token));
}

TEST_F(Leaderboard, TheServerIsKnownByAnIdentityOfItsOwnAndAnOldTokenIsProvenOnlyToIt) {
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

TEST_F(Leaderboard, AFailedWriteIsTriedAgain) {
    store.Add({"Ann", 100});
    const fs::path obstacle = engine.saves.Path() / (std::string(FILE_NAME) + ".copying");
    fs::create_directories(obstacle / "full");
    store.Save();
    EXPECT_THAT(engine.TakeErrors(), Not(IsEmpty()));
    EXPECT_TRUE(store.HasChangesToSave());

    fs::remove_all(obstacle);
    store.Save();
    Restart();
    EXPECT_THAT(store.Entries(), ElementsAre(LeaderboardData{"Ann", 100}));
}

TEST_F(Leaderboard, ADamagedListIsCopiedAsideBeforeANewOneReplacesIt) {
    Restart([&] { engine.saves.Write(FILE_NAME, R"({"LEADERBOARD_DATA_SERVER_KEY": "mangled"})"); });
    EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("damaged")));
    EXPECT_TRUE(store.Add({"Ann", 100}));
    store.Save();
    EXPECT_THAT(CopiesAside(), ElementsAre(HasSubstr("mangled")));
}

TEST_F(Leaderboard, ASecondCopyOfTheServerSetsNothingAside) {
    std::optional<OpenFile> firstCopy;
    Restart([&] {
        engine.saves.Write(FILE_NAME, R"({"LEADERBOARD_DATA_SERVER_KEY": 7})");
        firstCopy.emplace(engine.saves.Path() / (std::string(FILE_NAME) + ".lock"), O_RDWR).LockExclusive();
    });
    EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("damaged")));
    EXPECT_THAT(CopiesAside(), IsEmpty());
}

// The unreadable file is set aside and the backup restored in the same second as the backup's list is copied aside.
TEST_F(Leaderboard, AnUnreadableFileAndADamagedBackupAreBothKept) {
    Restart([&] {
        engine.saves.Write(FILE_NAME, "garbage");
        engine.saves.Write(std::string(FILE_NAME) + ".bak", R"({"LEADERBOARD_DATA_SERVER_KEY": "mangled"})");
    });
    EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("damaged")));
    EXPECT_THAT(CopiesAside(), UnorderedElementsAre("garbage", HasSubstr("mangled")));
}

TEST_F(Leaderboard, NoTokenIsIssuedWhileTheFileCannotBeRead) {
    Restart([&] { fs::create_directory(engine.saves.Path() / FILE_NAME); });
    engine.TakeErrors();
    ASSERT_TRUE(SaveUtils::ReadFailed());
    EXPECT_FALSE(store.Add({"Ann", 100}));
}

TEST_F(Leaderboard, AFullBoardTakesNobodyAndLostTokensAreNobodys) {
    SaveUtils::Save(LeaderboardStore::LEADERBOARD_DATA_KEY, std::vector<LeaderboardData>(32766));
    store.Load();
    EXPECT_FALSE(store.IsOwnedBy(5, LeaderboardStore::NewToken()));
    const auto last = store.Add({"Ann", 100});
    EXPECT_TRUE(last->id == 32766 && store.IsOwnedBy(last->id, last->token));
    EXPECT_FALSE(store.Add({"Bob", 100}));
}

} // namespace
} // namespace pimlet
