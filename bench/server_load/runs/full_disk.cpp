#include <csignal>

#include "clients/neighbourhood.h"
#include "housing/server/house_store.h"
#include "measure.h"
#include "runs/runs.h"
#include "saved_town.h"
#include "server_process.h"
#include "support/temp_folder.h"

namespace pimlet {
namespace {

// Long enough for everything to be changed, and its save to come due.
constexpr double PHASE_TIME = 12;

std::vector<std::string> ReadFiles(const TempFolder& saves) {
    return {saves.Read("Housing.json"), saves.Read("Mail.json"), saves.Read(SavedTown::MainFileName())};
}

} // namespace

bool RunFullDisk() {
    const TownFacts town = TownFacts::Gather();
    const TempFolder saves;
    ServerProcess server(ServerProcess::Program::Shipped, saves.Path());
    Neighbourhood neighbourhood(town, server.WaitForPort(), 0);
    SleepUntil(WallTime() + PHASE_TIME);

    server.SetWritesFail(true);
    SleepUntil(WallTime() + 1);
    const std::vector<std::string> before = ReadFiles(saves);
    SleepUntil(WallTime() + PHASE_TIME);
    std::vector<Receipt> receipts = neighbourhood.Leave();
    // Until every save has failed with the last change in it, so that only a retry can write it.
    SleepUntil(WallTime() + HouseStore::SAVE_RETRY_DELAY + 1);
    const bool intact = ReadFiles(saves) == before && std::ranges::none_of(before, &std::string::empty);
    const bool logged = std::ranges::none_of(std::array{"HOUSE_SAVES", "Mail.json", "LEADERBOARD"},
                                             [&](auto name) { return server.LogLinesWith(name).empty(); });

    server.SetWritesFail(false);
    SleepUntil(WallTime() + HouseStore::SAVE_RETRY_DELAY + 2);
    server.Stop(SIGKILL);
    // A poll is written again with its next vote.
    std::erase_if(receipts, [](const Receipt& receipt) { return receipt.kind == Receipt::Kind::Vote; });
    const std::vector<Receipt> missing = SavedTown(saves.Path()).FindMissing(receipts, 0);
    for (const Receipt& receipt : missing) fmt::print("Lost: {}\n", receipt.ToString());
    fmt::print(R"({{"files_intact": {}, "logged": {}, "confirmed": {}, "lost": {}}})"
               "\n",
               intact, logged, receipts.size(), missing.size());
    return intact && logged && missing.empty();
}

} // namespace pimlet
