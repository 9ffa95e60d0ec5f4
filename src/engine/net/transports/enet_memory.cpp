#include "engine/net/transports/enet_memory.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include <enet/enet.h>
#include <malloc.h>

namespace pimlet {
namespace {

// Each list takes the sizes above the previous one's, up to its own. Larger ones are rare.
constexpr std::array<size_t, 8> BLOCK_SIZES = {64, 128, 256, 512, 1024, 1536, 2048, 4096};
// What one thread holds on to, for each size: more than a crowd's tick of packets.
constexpr size_t MAX_KEPT_BYTES = 4 * 1024 * 1024;
constexpr auto MAX_KEPT_BLOCKS = [] {
    std::array<size_t, BLOCK_SIZES.size()> counts{};
    for (size_t kind = 0; kind < counts.size(); ++kind) counts[kind] = MAX_KEPT_BYTES / BLOCK_SIZES[kind];
    return counts;
}();

// Every block is an ordinary one of the general allocator, at least as large as its list's size, so a block that ENet
// had before it used these lists, or that another thread allocated, can go onto them just as well.
class FreeBlocks {
public:
    FreeBlocks(const FreeBlocks&) = delete;
    FreeBlocks& operator=(const FreeBlocks&) = delete;
    FreeBlocks() = default;
    ~FreeBlocks() {
        for (std::vector<void*>& list : m_lists) {
            for (void* block : list) std::free(block);
        }
    }

    void* Allocate(size_t size) {
        if (size > BLOCK_SIZES.back()) return std::malloc(size);
        const size_t kind = KindFor(size);
        std::vector<void*>& list = m_lists[kind];
        if (list.empty()) return std::malloc(BLOCK_SIZES[kind]);
        void* block = list.back();
        list.pop_back();
        return block;
    }

    void Free(void* block) {
        if (!block) return;
        // Whatever it was allocated for, its list's size fits in it.
        if (block == std::exchange(m_noted.block, nullptr)) {
            if (m_noted.size > BLOCK_SIZES.back()) return std::free(block);
            return Keep(KindFor(m_noted.size), block);
        }
        const size_t usable = malloc_usable_size(block);
        for (size_t kind = BLOCK_SIZES.size(); kind-- > 0;) {
            if (usable < BLOCK_SIZES[kind]) continue;
            // A much larger block would be wasted here.
            if (usable >= 2 * BLOCK_SIZES[kind]) break;
            return Keep(kind, block);
        }
        std::free(block);
    }

    void Note(const void* block, size_t size) { m_noted = {block, size}; }

private:
    struct Noted {
        const void* block = nullptr;
        size_t size = 0;
    };

    static size_t KindFor(size_t size) {
        size_t kind = 0;
        while (BLOCK_SIZES[kind] < size) ++kind;
        return kind;
    }

    void Keep(size_t kind, void* block) {
        std::vector<void*>& list = m_lists[kind];
        if (list.size() >= MAX_KEPT_BLOCKS[kind]) return std::free(block);
        list.push_back(block);
    }

    Noted m_noted;
    std::array<std::vector<void*>, BLOCK_SIZES.size()> m_lists;
};

// A thread's lists, or none once it is ending: what ENet frees then goes straight back.
FreeBlocks* ThisThreadsBlocks() {
    thread_local bool ended = false;
    struct Owner {
        FreeBlocks blocks;
        ~Owner() { ended = true; }
    };
    thread_local Owner owner;
    return ended ? nullptr : &owner.blocks;
}

void* Allocate(size_t size) {
    FreeBlocks* blocks = ThisThreadsBlocks();
    return blocks ? blocks->Allocate(size) : std::malloc(size);
}

void Free(void* block) {
    if (FreeBlocks* blocks = ThisThreadsBlocks()) {
        blocks->Free(block);
    } else {
        std::free(block);
    }
}

} // namespace

void NoteFreeingPacket(const void* data, size_t size) {
    if (FreeBlocks* blocks = ThisThreadsBlocks(); blocks && data) blocks->Note(data, size);
}

void KeepENetPacketsAtHand() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Without memory ENet ends the program, as before.
        const ENetCallbacks callbacks{Allocate, Free, nullptr};
        enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
    });
}

} // namespace pimlet
