/*
 * Threads claim items by raising a shared counter, and the thread that starts a list claims them
 * too while it waits. Start publishes a list under the mutex by raising the generation, which
 * sleeping threads compare with the last one they saw. Finished items are reported through
 * atomics, so waiting for them needs no lock.
 */
#include "engine/base/worker_pool.h"

#include <pthread.h>

namespace pimlet {

WorkerPool::WorkerPool(size_t threads, std::string name) : m_size(threads), m_name(std::move(name)) {}

WorkerPool::~WorkerPool() {
    // The destructor finishes the current list before it tells the threads to stop.
    WaitAll();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

void WorkerPool::Start(size_t count, Job job) {
    WaitAll();
    if (m_threads.empty()) {
        for (size_t worker = 1; worker <= m_size; ++worker) {
            m_threads.emplace_back([this, worker] { Serve(worker); });
            pthread_setname_np(m_threads.back().native_handle(), m_name.substr(0, 15).c_str());
        }
    }

    std::unique_lock lock(m_mutex);
    // A thread may still be looking for an item of the last list, which had none left.
    m_idle.wait(lock, [this] { return m_busy == 0; });
    // The flags are kept between lists and at least double when they grow, so lists of similar
    // size do not allocate them again.
    if (count > m_capacity) {
        m_capacity = std::max(count, 2 * m_capacity);
        m_done = std::make_unique<std::atomic<uint32_t>[]>(m_capacity);
    }
    for (size_t item = 0; item < count; ++item) m_done[item].store(0, std::memory_order_relaxed);
    m_job = std::move(job);
    m_count = count;
    m_next.store(0, std::memory_order_relaxed);
    m_remaining.store(static_cast<uint32_t>(count), std::memory_order_relaxed);
    ++m_generation;
    lock.unlock();
    if (count > 1) m_wake.notify_all();
}

void WorkerPool::WaitFor(size_t item) {
    while (m_done[item].load(std::memory_order_acquire) == 0) {
        // With nothing left to begin, the item is already running on another thread, so this one
        // sleeps on its flag.
        if (!DoOne(0)) m_done[item].wait(0, std::memory_order_acquire);
    }
}

void WorkerPool::WaitAll() {
    while (DoOne(0)) {
    }
    for (uint32_t left = m_remaining.load(std::memory_order_acquire); left != 0;
         left = m_remaining.load(std::memory_order_acquire)) {
        m_remaining.wait(left, std::memory_order_acquire);
    }
}

bool WorkerPool::DoOne(size_t worker) {
    // The counter may run past the end: with 3 items, claims 0 to 2 do work and later ones return
    // false.
    const size_t item = m_next.fetch_add(1, std::memory_order_relaxed);
    if (item >= m_count) return false;
    m_job(item, worker);
    // Release pairs with the acquire in WaitFor, so whoever sees the flag also sees what the job
    // wrote.
    m_done[item].store(1, std::memory_order_release);
    m_done[item].notify_all();
    if (m_remaining.fetch_sub(1, std::memory_order_acq_rel) == 1) m_remaining.notify_all();
    return true;
}

void WorkerPool::Serve(size_t worker) {
    uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
        if (m_stopping) return;
        seen = m_generation;
        // Counted under the mutex, so Start cannot replace the list until this thread has stopped
        // looking for items.
        ++m_busy;
        lock.unlock();
        while (DoOne(worker)) {
        }
        lock.lock();
        if (--m_busy == 0) m_idle.notify_all();
    }
}

} // namespace pimlet
