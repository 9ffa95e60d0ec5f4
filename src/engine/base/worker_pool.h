// A few threads that share a list of items with the thread that hands it over, for work that splits into many small
// pieces that share nothing they write. The threads are made at the first list, and sleep while there is none.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pimlet {

class WorkerPool {
public:
    // Does one item. `worker` is 0 on the thread that started the list and counts from 1 on the pool's own, so that
    // each thread can have scratch of its own.
    using Job = std::function<void(size_t item, size_t worker)>;

    // A thread's name is at most 15 characters.
    WorkerPool(size_t threads, std::string name);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The pool's own threads, besides the one that starts a list.
    size_t Threads() const { return m_size; }

    // Hands over items 0 to count - 1, which are begun in that order, and returns at once. What is left of the last
    // list is done first. The rest belongs to the thread that started the list.
    void Start(size_t count, Job job);
    // Until the item is done; meanwhile this thread does items that nobody has begun.
    void WaitFor(size_t item);
    // Until every item is done, taking part likewise.
    void WaitAll();

private:
    void Serve(size_t worker);
    // Begins the next item, if there is one, and finishes it.
    bool DoOne(size_t worker);

    const size_t m_size;
    const std::string m_name;
    std::vector<std::thread> m_threads;

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    uint64_t m_generation = 0;
    size_t m_busy = 0;
    bool m_stopping = false;

    // The list, which changes only while no thread of the pool is busy.
    Job m_job;
    size_t m_count = 0;
    size_t m_capacity = 0;
    std::unique_ptr<std::atomic<uint32_t>[]> m_done;
    std::atomic<size_t> m_next = 0;
    std::atomic<uint32_t> m_remaining = 0;
};

} // namespace pimlet
