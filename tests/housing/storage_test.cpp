// The house file, the owner key, the layout cache and the neighbours' news.

#include <gmock/gmock.h>

#include "app/installers.h"
#include "core/saves/save_utils.h"
#include "engine/storage/files.h"
#include "housing/client/house_layout_cache.h"
#include "housing/client/house_news.h"
#include "housing/client/housing_texts.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class HousingStorage : public Test {
protected:
    // Gives a path in the engine's save folder, where the stores under test read and write as
    // well.
    fs::path File(std::string_view name) const { return m_engine.saves.Path() / name; }

    TestEngine m_engine{GameInstallers()};
};

TEST_F(HousingStorage, RecordsAreRepairedAtLoadAndOnlyThoseWorthKeepingAreSaved) {
    // Holds one of each trouble: an entry that is null, house 7 twice, an owner hash that needs
    // all 64 bits, a name that is null, a wall finish that does not exist, and house 4 with
    // nothing worth keeping.
    WriteFileDurably(File("Housing.json"), R"({"HOUSE_SAVES": [null, {"HouseId": 7, "OwnerKeyHash": 1},
        {"HouseId": 7, "OwnerKeyHash": 18446744073709551615, "OwnerName": null, "WallFinish": 200, "FloorFinish": 2},
        {"HouseId": 3, "HasLayout": true, "Pieces": "BQBkAAAABv9aAAAA"}, {"HouseId": 4}]})");
    HouseStore store;
    store.LoadRecords();
    store.MarkDirty();
    store.SaveNow();
    // Reads back what was just written, so the checks below cover the repair and the saving
    // together.
    store.LoadRecords();

    ASSERT_THAT(store.All(), ElementsAre(Key(3), Key(7)));
    EXPECT_EQ(store.TryGetRecord(3)->Items.at(0).Z, -250);
    // The later entry for house 7 won, and its hash came through both readings without losing a
    // bit.
    const HouseRecord& owned = *store.TryGetRecordOwnedBy(UINT64_MAX);
    // The unknown wall finish fell back to 0, while the floor finish beside it was kept.
    EXPECT_EQ(owned.Finishes, (RoomFinishes{0, 2}));
    EXPECT_EQ(owned.OwnerLastSeen, HouseStore::Now());
}

TEST_F(HousingStorage, ASaveFollowsTheFirstChangeByFiveSeconds) {
    HouseStore store;
    store.LoadRecords();
    // The second round changes the store again after 3 s. At 6 s the file is there, so the later
    // change did not start the wait anew; otherwise only 3 s would have passed.
    for (const bool saved : {false, true}) {
        store.MarkDirty();
        m_engine.Step(1, 3);
        store.SaveIfDue();
        EXPECT_EQ(fs::exists(File("Housing.json")), saved);
    }
}

// Houses given away while their owners' records sit in a copy could not be given back.
TEST_F(HousingStorage, AnUnreadableFileThatNoBackupCanReplaceFreezesHousingAndEveryCopyIsKept) {
    const std::string broken = "{ not json";
    // The first round has a backup that is just as broken, the second has none.
    for (const std::optional<std::string>& backup : {std::optional(broken), std::optional<std::string>()}) {
        WriteFileDurably(File("Housing.json"), broken);
        if (backup) WriteFileDurably(File("Housing.json.bak"), *backup);
        m_engine.Restart();
        HouseStore store;
        store.LoadRecords();
        EXPECT_TRUE(store.IsFrozen());
        EXPECT_THAT(m_engine.TakeErrors(), Contains(HasSubstr("no backup could take its place. HOUSES ARE FROZEN")));
        // Changes the store and asks for a save, which a frozen store has to refuse. The file must
        // still hold the broken text afterwards.
        store.GetOrCreateRecord(3).OwnerKeyHash = 7;
        store.MarkDirty();
        store.SaveNow();
        // Takes away what the refused save reported, so that the next round sees only its own
        // errors.
        m_engine.TakeErrors();

        EXPECT_EQ(ReadFile(File("Housing.json")), broken);
        EXPECT_EQ(fs::exists(File("Housing.json.bak")), backup.has_value());
        int copies = 0;
        for (const auto& entry : fs::directory_iterator(File(""))) {
            const std::string name = entry.path().filename();
            // The dot at the end leaves out Housing.json itself. The backup is skipped as well, so
            // what remains are the copies set aside at load.
            if (name.starts_with("Housing.json.") && !name.ends_with(".bak")) {
                EXPECT_THAT(name, StartsWith("Housing.json.unreadable-"));
                EXPECT_EQ(ReadFile(entry.path()), broken);
                // Removed so that the next round again counts from zero.
                fs::remove(entry.path());
                ++copies;
            }
        }
        EXPECT_EQ(copies, 1);
        // The second round has to start without a backup. Removing a file that does not exist is
        // no error, so this also works when there was none.
        fs::remove(File("Housing.json.bak"));
    }
}

// Started afresh, a claim would write the file, and the next start would back that up over the owners' records.
TEST_F(HousingStorage, AMissingFileBesideAnUnreadableBackupFreezesHousingAndKeepsTheBackup) {
    // Cut off before its closing brackets, so it does not parse although the owner can still be
    // read by eye.
    const std::string broken = R"({"HOUSE_SAVES": [{"HouseId": 3, "OwnerKeyHash": 12345, "OwnerName": "Ann")";
    WriteFileDurably(File("Housing.json.bak"), broken);
    // The second start must find things just as the first did, which shows that freezing left
    // neither a new file nor a changed backup.
    for (int start = 1; start <= 2; ++start) {
        m_engine.Restart();
        HouseStore store;
        store.LoadRecords();
        EXPECT_TRUE(store.IsFrozen()) << start;
        // Exactly these two errors: the backup fails, then housing freezes. There is no main file,
        // so nothing is set aside.
        EXPECT_THAT(m_engine.TakeErrors(),
                    ElementsAre(HasSubstr("Could not restore the backup of"),
                                HasSubstr("HOUSES ARE FROZEN (claims, saves and releases refused) until the file is "
                                          "fixed and the server restarted. Copy: (not copied: there is no such file)")))
            << start;
        store.GetOrCreateRecord(3).OwnerKeyHash = 7;
        store.MarkDirty();
        store.SaveNow();
        m_engine.TakeErrors();
    }
    EXPECT_FALSE(fs::exists(File("Housing.json")));
    EXPECT_EQ(ReadFile(File("Housing.json.bak")), broken);
}

// A link into a folder that is not there yet, say one not yet mounted, is a file that cannot be reached: read as an
// empty town, the next save after the folder appears would write over every house.
TEST_F(HousingStorage, ALinkIntoAFolderThatIsNotThereFreezesHousingAndNothingIsWrittenWhenItAppears) {
    const std::string houses = R"({"HOUSE_SAVES": [{"HouseId": 3, "OwnerKeyHash": 12345, "OwnerName": "Ann"}]})";
    // The target is relative, so it is looked up from the folder that holds the link, and mnt is
    // not there yet.
    fs::create_symlink("mnt/Housing.json", File("Housing.json"));
    const fs::path mounted = File("mnt");
    m_engine.Restart();
    HouseStore store;
    store.LoadRecords();
    EXPECT_TRUE(store.IsFrozen());
    EXPECT_THAT(m_engine.TakeErrors(), AllOf(Contains(HasSubstr("mnt/Housing.json, whose folder is not there")),
                                             Contains(HasSubstr("it could not be accessed. HOUSES ARE FROZEN"))));

    // The folder now appears with good houses in it while the store is still running. The store
    // stays frozen, because what it has in memory did not come from this file.
    fs::create_directory(mounted);
    WriteFileDurably(mounted / "Housing.json", houses);
    store.GetOrCreateRecord(3).OwnerKeyHash = 7;
    store.MarkDirty();
    store.SaveNow();
    m_engine.TakeErrors();
    EXPECT_EQ(ReadFile(mounted / "Housing.json"), houses);
    // The refused save did not get as far as making a backup either.
    EXPECT_FALSE(fs::exists(File("Housing.json.bak")));

    // Once it reads, it is the town again.
    m_engine.Restart();
    // Only a new store reads the file again; the frozen one does not recover by itself.
    HouseStore again;
    again.LoadRecords();
    EXPECT_FALSE(again.IsFrozen());
    EXPECT_EQ(again.TryGetRecord(3)->OwnerName, "Ann");
}

// A disk that fills up or turns read-only during play: the game is told once that a save failed, and once that one
// was written after all; the last try, at a stop, says whether the changes are kept.
TEST_F(HousingStorage, ASaveThatFailsIsToldOnceAndSoIsTheOneWrittenAfterAll) {
    HouseStore store;
    store.LoadRecords();
    std::vector<bool> told;
    store.SaveFailing.Connect(nullptr, [&](bool failing) { told.push_back(failing); });
    {
        // Lasts until the closing brace, after which the folder can be written again. Where such a
        // mount cannot be made, the test is skipped.
        ReadOnlyMount readOnly(File(""));
        if (!readOnly.Problem().empty()) GTEST_SKIP() << readOnly.Problem();
        // Two changes, each followed by a wait longer than the retry delay, so the save is tried
        // and fails twice. SaveFailing must still have been raised only once.
        for (const uint64_t owner : {7, 8}) {
            store.GetOrCreateRecord(3).OwnerKeyHash = owner;
            store.MarkDirty();
            m_engine.Advance(HouseStore::SAVE_RETRY_DELAY + 1, 1);
            store.SaveIfDue();
        }
        // SaveNow does not wait for the delay, and reports the failure through its result without
        // raising the event again.
        EXPECT_FALSE(store.SaveNow()) << "the last try at a stop";
        EXPECT_THAT(m_engine.TakeErrors(), Contains(HasSubstr("Could not save")));
    }
    EXPECT_THAT(told, ElementsAre(true));
    // Nothing is marked dirty here: the store remembers that its changes are unsaved and tries
    // again once the delay is over.
    m_engine.Advance(HouseStore::SAVE_RETRY_DELAY + 1, 1);
    store.SaveIfDue();
    EXPECT_THAT(told, ElementsAre(true, false));
    // Owner 8 replaced 7 during the failures, so the file gets the latest state and not the one
    // that first failed.
    EXPECT_THAT(ReadFile(File("Housing.json")), HasSubstr("\"OwnerKeyHash\":8"));
    EXPECT_TRUE(store.SaveNow());
}

TEST(HouseStore, OnlyRealDatesParse) {
    // One day and one minute: 86400 + 60 seconds, so the text is read as UTC.
    EXPECT_EQ(HouseStore::ParseDate("1970-01-02 00:01"), DateTime{86460});
    for (const char* text :
         {"", "yesterday", "2026-02-30 12:00", "2026-13-01 12:00", "2026/01/01 12:00", "2026-01-01 24:00"})
        EXPECT_FALSE(HouseStore::ParseDate(text)) << text;
}

TEST_F(HousingStorage, TheKeyLastsIsPrivateAndIsNeverLogged) {
    const std::string key = HouseOwnerKey::Key();
    EXPECT_TRUE(HouseOwnerKey::IsValidKey(key));
    m_engine.Restart();
    // The restart makes the key come from the file. A new key would have a different hash, and the
    // houses recorded under the old one would no longer count as the player's own.
    EXPECT_EQ(HouseOwnerKey::Key(), key);

    // Only the owner of the files may read or write them, and the backup holds the same secret as
    // the file.
    for (const char* name : {"HouseKey.json", "HouseKey.json.bak"})
        EXPECT_EQ(fs::status(File(name)).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
    EXPECT_THAT(m_engine.TakeLog(LogLevel::Info), Each(Not(HasSubstr(key))));
    // House records store this hash, so a change in how it is computed would part every owner from
    // their house.
    EXPECT_EQ(HouseOwnerKey::ComputeHash(""), 0x141CFC9842C4B0E3);
    // For people to read, the upper 32 bits are enough, written as eight hex digits.
    EXPECT_EQ(HouseOwnerKey::Describe(0x141CFC9842C4B0E3), "141cfc98");
}

TEST_F(HousingStorage, AKeyThatCannotBeWrittenServesForTheRunAndSaysSo) {
    // A folder that is not empty stands where the file should go, so the key can neither be read
    // from there nor written.
    fs::create_directories(File("HouseKey.json") / "in the way");
    EXPECT_TRUE(HouseOwnerKey::IsValidKey(HouseOwnerKey::Key()));
    EXPECT_THAT(m_engine.TakeLog(LogLevel::Warning), Contains(HasSubstr("this run only")));
    // The log must not say that a key was created when none was stored.
    EXPECT_THAT(m_engine.TakeLog(LogLevel::Info), Each(Not(HasSubstr("Created"))));
    m_engine.TakeErrors();
}

TEST_F(HousingStorage, TheCacheKeepsEachServerAndTheOfflineGameApartAndFollowsANewDefaultLayout) {
    constexpr std::string_view TOWN = "udp://town.example:7770", OTHER = "udp://other.example:7770";
    FurnitureLayout defaultLayout{{1}};
    const FurnitureLayout own{{2}, {3}};
    // Returns a pointer to the layout above, so the change made to it further down shows at the
    // next Load. Houses from 9 on have no default here.
    const auto defaultOf = [&](int houseId) { return houseId < 9 ? &defaultLayout : nullptr; };
    HouseLayoutCache cache;
    cache.Load(TOWN, defaultOf);
    // House 0 is stored with its default layout, and houses 1 and 9 with one of their own.
    cache.Set(0, defaultLayout, LayoutCodec::ComputeLayoutHash(defaultLayout), defaultLayout);
    for (const int houseId : {1, 9}) cache.Set(houseId, own, LayoutCodec::ComputeLayoutHash(own), defaultLayout);

    // The empty address stands for the offline game. Neither it nor another server may see what
    // was stored for this town.
    for (const std::string_view elsewhere : {std::string_view(), OTHER}) {
        cache.Load(elsewhere, defaultOf);
        EXPECT_FALSE(cache.TryGet(1)) << elsewhere;
    }

    defaultLayout = {{4}};
    cache.Load(TOWN, defaultOf);
    // House 0 had the default when it was stored, so it follows the new one, hash included. House
    // 1 keeps its own layout, and house 9 is dropped because it has no default any more.
    EXPECT_EQ(cache.TryGet(0)->Hash, LayoutCodec::ComputeLayoutHash(defaultLayout));
    EXPECT_EQ(cache.TryGet(1)->Items, own);
    EXPECT_FALSE(cache.TryGet(9));
}

TEST_F(HousingStorage, NewsNamesWhoCameAndWentButNotWhoMovedOrWasRenamed) {
    // Each entry is a house, the hash of its owner's key, and a name. People are told apart by the
    // hash, so 11 going from house 1 to house 0 under a longer name is no news.
    const HouseNews::Owners before{{0, 10, "Ada"}, {1, 11, "Bea"}, {2, 99, "Me"}};
    const HouseNews::Owners now{{0, 11, "Beatrix"}, {1, 12, "<b>"}, {2, 13, ""},
                                {3, 14, "Eve"},     {4, 15, "Fay"}, {5, 16, "Gus"}};
    // 99 is the reader, who gets a line of their own and is not listed as moved out. Of the five
    // who came, four are named and the fifth is counted; markup signs are taken out of names, and
    // an empty one becomes a question mark.
    EXPECT_THAT(HouseNews::Report(before, now, 99),
                ElementsAre(StartsWith("[System] Your house was freed"),
                            "[Neighbours] Moved in: b, ?, Eve, Fay +1  ·  Moved out: Ada"));
    // Nothing changed between the two lists, so a reader without a house is not told again that it
    // was freed.
    EXPECT_THAT(HouseNews::Report(now, now, 99), IsEmpty());
}

TEST_F(HousingStorage, EveryAnswerReadsAsTextAndOneFromANewerServerByItsName) {
    EXPECT_EQ(HousingTexts::Answer(HousingMessage::RankTooLow, Rank::GOLD), "You need the Gold rank to claim a house.");
    EXPECT_EQ(HousingTexts::Answer(HousingMessage::LayoutSlow, Rank::GOLD).substr(0, 22), "The furniture of this ");
    EXPECT_EQ(HousingTexts::Name(HousingMessage::Unavailable), "Unavailable");
    // A number that this client has no text for still gives something readable instead of an empty
    // answer.
    EXPECT_EQ(HousingTexts::Answer(HousingMessage{20}, Rank::GOLD), "HousingMessage(20)");
}

TEST_F(HousingStorage, AHouseWhoseSummaryHasNotArrivedKeepsItsStoredOwner) {
    // One object plays manager, interior and door, with house 2 as the only house. No server is
    // running, so no summary of its owner ever arrives.
    m_engine.Build(
        "- {name: Housing, components: {HousingManager: {}, HouseInterior: {}, HouseDoor: {houseId: 2, interior: .}}}");
    const HouseNews::Owners stored{{2, HouseOwnerKey::Hash(), "Me"}};
    const std::string key = HouseNews::GetSaveKey("udp://town.example:7770");
    SaveUtils::Save(key, stored);

    // The stored owner is used while the real one is unknown. Taken as empty, the house would be
    // reported as freed, although the reader still owns it.
    EXPECT_EQ(HouseNews::Snapshot(*HousingManager::Instance(), stored), stored);
    HouseNews::ShowSinceLastVisit(*HousingManager::Instance(), "udp://town.example:7770");
    // The visit writes the list back, so the stored owner must survive that too.
    EXPECT_EQ(SaveUtils::Load<HouseNews::Owners>(key), stored);
    EXPECT_EQ(HouseNews::GetSaveKey(""), HouseNews::SAVE_KEY_OFFLINE);
    EXPECT_NE(HouseNews::GetSaveKey("udp://other.example:7770"), key);

    // The list that all servers shared before goes to the first server visited since, and to no other.
    SaveUtils::Save(HouseNews::SAVE_KEY_ONLINE, stored);
    // The first server takes the shared list over and the shared key is removed, so the next
    // server starts with an empty one.
    for (const auto& [server, kept] :
         {std::pair{"udp://other.example:7770", stored}, {"udp://third.example:7770", {}}}) {
        HouseNews::ShowSinceLastVisit(*HousingManager::Instance(), server);
        EXPECT_EQ(SaveUtils::Load<HouseNews::Owners>(HouseNews::GetSaveKey(server)), kept) << server;
        EXPECT_FALSE(SaveUtils::KeyExists(HouseNews::SAVE_KEY_ONLINE));
    }
}

} // namespace

} // namespace pimlet
