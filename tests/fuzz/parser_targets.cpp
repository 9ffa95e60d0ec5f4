// The targets that need one reader and nothing else of the game.

#include "avatar/progress/saved_progress.h"
#include "core/leaderboard/leaderboard_store.h"
#include "core/saves/save_utils.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/content/engine.h"
#include "engine/storage/json.h"
#include "fuzz/targets.h"
#include "housing/layout_codec.h"
#include "support/temp_folder.h"
#include "transport/support/simulated_peer.h"

namespace pimlet::fuzz {
namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

// The first byte of each piece says who sends it to whom. Nobody is banned, so that the rest is still read.
Target Datagrams() {
    using namespace nerivo::test;
    return [](fuzz::Bytes input) {
        Pair pair({.MaximumSegments = 8});
        for (Peer* peer : {&pair.server, &pair.client}) {
            peer->manager.ViolationDetected.Add([](const auto&) { return nerivo::ViolationAction::Drop; });
        }
        while (!input.empty()) {
            const fuzz::Bytes piece = TakePiece(input);
            if (piece.empty()) continue;
            const bool toServer = piece[0] & 1;
            const auto& from = piece[0] & 2 ? STRANGER : toServer ? CLIENT : SERVER;
            pair.network.Send(from, toServer ? SERVER : CLIENT, {piece.begin() + 1, piece.end()});
            pair.network.Advance(1 + (piece[0] >> 2));
        }
    };
}

Target RichTexts() {
    return [](Bytes input) {
        const TextLayout layout(std::string(AsText(input)), {.size = 22, .minSize = 12});
        const Vec2 size = layout.Measure(600);
        Require(std::isfinite(size.x) && std::isfinite(size.y));
        layout.Arrange({600, 200});
    };
}

Target SaveFiles() {
    const auto folder = std::make_shared<TempFolder>();
    Application::Configure({.dataDir = folder->Path()});
    return [folder](Bytes input) {
        for (const auto& file : std::filesystem::directory_iterator(folder->Path())) std::filesystem::remove(file);
        folder->Write("SaveFileV5.json", AsText(input));
        SaveFile::InitStatic();
        Require(SavedProgress::Load().playTime >= 0);
        LeaderboardStore().Load();

        // Whatever was there, the game can save, and what it saves can be read.
        Require(SaveUtils::File().Save("PROBE", 1));
        ParseJson(folder->Read("SaveFileV5.json"));
    };
}

Target LayoutTexts() {
    return [](Bytes input) {
        const auto layout = LayoutCodec::TryDecodeLayout(AsText(input));
        if (!layout) return;
        const std::string text = LayoutCodec::EncodeLayout(*layout);
        Require(LayoutCodec::EncodeLayout(LayoutCodec::TryDecodeLayout(text).value()) == text);
    };
}

} // namespace pimlet::fuzz
