// The pools of whole collections, which come back empty. The resettable ones hold pointers to IPoolResettable objects
// and reset those first; T0 in a name stands for the keys and T1 for the values.
#pragma once

#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "transport/util/boosted_queue.h"
#include "transport/util/pool.h"
#include "transport/util/ring_buffer.h"

namespace nerivo {
namespace pooling {

// Takes raw and smart pointers alike; a null one is skipped.
inline void ResetIfPresent(const auto& pointer) {
    if (pointer) pointer->OnReturn();
}

// Resets the elements but removes none. A pointer that a vector holds twice is reset twice.
struct ResetElements : NoHooks {
    static void OnReturn(auto& collection) {
        for (const auto& element : collection) ResetIfPresent(element);
    }
};

// BoostedQueue has no begin or end to walk, so it is emptied from the head instead. A dequeued
// smart pointer lives until its reset has returned, and is then released.
struct ResetDequeued : NoHooks {
    static void OnReturn(auto& queue) {
        while (queue.Count() > 0) ResetIfPresent(queue.Dequeue());
    }
};

// The flags are settled at compile time, and a discarded branch is never instantiated. So the side
// that is not reset may be of any type, such as a plain number, while the side that is reset must
// be a pointer to something with OnReturn.
template <bool Keys, bool Values>
struct ResetPairs : NoHooks {
    static void OnReturn(auto& map) {
        for (const auto& [key, value] : map) {
            if constexpr (Keys) ResetIfPresent(key);
            if constexpr (Values) ResetIfPresent(value);
        }
    }
};

using ResetKeys = ResetPairs<true, false>;
using ResetValues = ResetPairs<false, true>;
using ResetKeysAndValues = ResetPairs<true, true>;

} // namespace pooling

// All the aliases below are built on this one, so ClearItems applies to each of them, and they
// differ just in the collection and in what is reset. A new pool of collections should go through
// it too.
template <class Collection, class Hooks = pooling::NoHooks>
using CollectionPool = Pool<Collection, pooling::ClearItems, Hooks>;

template <class T>
using HashSetPool = CollectionPool<std::unordered_set<T>>;
template <class T>
using QueuePool = CollectionPool<std::deque<T>>;
template <class T>
using RingBufferPool = CollectionPool<RingBuffer<T>>;
template <class T>
using BoostedQueuePool = CollectionPool<BoostedQueue<T>>;
template <class T0, class T1>
using DictionaryPool = CollectionPool<std::unordered_map<T0, T1>>;
// Despite the name this is a std::map, a tree of nodes, so it offers no access by position.
template <class T0, class T1>
using SortedListPool = CollectionPool<std::map<T0, T1>>;

template <class T>
using ResettableListPool = CollectionPool<std::vector<T>, pooling::ResetElements>;
// The standard hash of a pointer depends on the address, so resetting the objects does not disturb
// the set.
template <class T>
using ResettableHashSetPool = CollectionPool<std::unordered_set<T>, pooling::ResetElements>;
// A std::deque can be walked from end to end, which ResetElements needs and std::queue does not
// allow.
template <class T>
using ResettableQueuePool = CollectionPool<std::deque<T>, pooling::ResetElements>;
// Uses ResetElements as well, so RingBuffer has to support a range-based for loop.
template <class T>
using ResettableRingBufferPool = CollectionPool<RingBuffer<T>, pooling::ResetElements>;
template <class T>
using ResettableBoostedQueuePool = CollectionPool<BoostedQueue<T>, pooling::ResetDequeued>;

template <class T0, class T1>
using ResettableT0DictionaryPool = CollectionPool<std::unordered_map<T0, T1>, pooling::ResetKeys>;
template <class T0, class T1>
using ResettableT1DictionaryPool = CollectionPool<std::unordered_map<T0, T1>, pooling::ResetValues>;
template <class T0, class T1>
using ResettableT0T1DictionaryPool = CollectionPool<std::unordered_map<T0, T1>, pooling::ResetKeysAndValues>;
// Pointer keys are ordered by address, not by what they point to, so a reset leaves the order of
// the map intact.
template <class T0, class T1>
using ResettableT0SortedListPool = CollectionPool<std::map<T0, T1>, pooling::ResetKeys>;
template <class T0, class T1>
using ResettableT1SortedListPool = CollectionPool<std::map<T0, T1>, pooling::ResetValues>;
// An object that is both a key and a value, or the value of several keys, is reset once for each
// place it holds, so its OnReturn must bear being repeated.
template <class T0, class T1>
using ResettableT0T1SortedListPool = CollectionPool<std::map<T0, T1>, pooling::ResetKeysAndValues>;

} // namespace nerivo
