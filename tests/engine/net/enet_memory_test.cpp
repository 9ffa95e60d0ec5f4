#include "engine/net/transports/enet_memory.h"

#include <cstring>
#include <thread>

#include <gmock/gmock.h>

#include <enet/enet.h>

namespace pimlet {
namespace {

// Frees a block of each size, noted as a packet's data or not, and asks for that size again: blocks up to 4 KB are
// kept for the next, and each holds all that was asked.
void ExpectFreedBlocksComeBack(std::initializer_list<size_t> sizes, bool noted) {
    for (const size_t size : sizes) {
        auto* block = static_cast<uint8_t*>(enet_malloc(size));
        std::memset(block, 0xAB, size);
        if (noted) NoteFreeingPacket(block, size);
        enet_free(block);
        auto* again = static_cast<uint8_t*>(enet_malloc(size));
        std::memset(again, 0xCD, size);
        if (size <= 4096) {
            EXPECT_EQ(again, block) << size << " bytes, noted: " << noted;
        }
        enet_free(again);
    }
}

TEST(ENetMemory, BlocksOfEverySizeHoldWhatIsAskedAndComeBackForTheNext) {
    KeepENetPacketsAtHand();
    ExpectFreedBlocksComeBack({1, 48, 64, 65, 200, 1000, 1024, 1025, 1350, 2048, 4000, 4096, 4097, 70000}, false);
    enet_free(nullptr);
}

TEST(ENetMemory, TakesBlocksFromAnywhereAndPacketsStayWhole) {
    KeepENetPacketsAtHand();
    // What ENet had before, and what another thread allocated.
    enet_free(std::malloc(1350));
    void* fromAnotherThread = nullptr;
    std::thread([&] { fromAnotherThread = enet_malloc(700); }).join();
    enet_free(fromAnotherThread);
    std::thread([&] { enet_free(enet_malloc(300)); }).join();

    std::vector<ENetPacket*> packets;
    for (size_t size = 0; size < 3000; size += 7) {
        std::vector<uint8_t> bytes(size, static_cast<uint8_t>(size));
        packets.push_back(enet_packet_create(bytes.data(), size, 0));
    }
    for (ENetPacket* packet : packets) {
        const size_t size = packet->dataLength;
        EXPECT_EQ(std::vector<uint8_t>(packet->data, packet->data + size),
                  std::vector<uint8_t>(size, static_cast<uint8_t>(size)));
        enet_packet_destroy(packet);
    }
}

TEST(ENetMemory, APacketsDataNotedBeforeItIsFreedGoesBackForItsOwnSize) {
    KeepENetPacketsAtHand();
    ExpectFreedBlocksComeBack({1, 64, 65, 700, 1350, 4096, 4097, 70000}, true);

    // A note is for the block that it names, and only for the next free.
    auto* small = static_cast<uint8_t*>(enet_malloc(10));
    auto* large = static_cast<uint8_t*>(enet_malloc(2000));
    NoteFreeingPacket(large, 2000);
    enet_free(small);
    enet_free(large);
    auto* taken = static_cast<uint8_t*>(enet_malloc(2000));
    std::memset(taken, 0xEF, 2000);
    EXPECT_EQ(taken, large);
    auto* next = static_cast<uint8_t*>(enet_malloc(2000));
    std::memset(next, 0xEF, 2000);
    EXPECT_NE(next, small);
    enet_free(taken);
    enet_free(next);
}

} // namespace
} // namespace pimlet
