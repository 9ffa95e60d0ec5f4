/*
 * Submit merges values into m_waiting under the mutex, and the thread in Run takes the whole map
 * as one batch. It encodes and writes that batch with the mutex released, then notes which keys
 * failed. One condition variable wakes the thread for work and wakes Finish when a batch is done.
 */
#include "engine/storage/background_writer.h"

namespace pimlet {
namespace {

// So that a stream of changes, such as a flood of votes, does not keep the disk busy.
constexpr std::chrono::milliseconds REST_AFTER_WRITING{100};

} // namespace

// The thread may start before the constructor returns, so m_thread is declared last and finds the
// other members ready.
BackgroundWriter::BackgroundWriter(Write write) : m_write(std::move(write)), m_thread(&BackgroundWriter::Run, this) {}

BackgroundWriter::~BackgroundWriter() {
    std::unique_lock lock(m_mutex);
    m_ending = true;
    lock.unlock();
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundWriter::Submit(std::initializer_list<PendingValue> values) {
    const std::scoped_lock lock(m_mutex);
    if (m_waiting.empty()) m_changed.notify_all();
    for (const PendingValue& value : values) m_waiting[value.key] = value.encode;
}

void BackgroundWriter::Finish() {
    std::unique_lock lock(m_mutex);
    // An empty m_waiting is not enough, since a batch leaves it before it is written.
    const auto isIdle = [this] { return m_waiting.empty() && !m_writing; };
    if (isIdle()) return;
    m_hurried = true;
    m_changed.notify_all();
    m_changed.wait(lock, isIdle);
    m_hurried = false;
}

bool BackgroundWriter::TakeFailure(std::string_view key) {
    const std::scoped_lock lock(m_mutex);
    return !m_failed.empty() && m_failed.erase(std::string(key)) > 0;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_ending; });
        // Only an empty map ends the thread, so values that wait when the destructor runs are
        // still written.
        if (m_waiting.empty()) return;
        WriteWaiting(lock);
        m_changed.notify_all();
        m_changed.wait_for(lock, REST_AFTER_WRITING, [this] { return m_hurried || m_ending; });
    }
}

void BackgroundWriter::WriteWaiting(std::unique_lock<std::mutex>& lock) {
    Batch batch = std::exchange(m_waiting, {});
    m_writing = true;
    lock.unlock();

    SaveValue::Record values;
    // The copies may be large, so they are freed before the lock is taken again.
    for (auto& [key, encode] : batch) values.emplace_back(key, std::exchange(encode, nullptr)());
    const bool written = m_write(std::exchange(values, {}));

    lock.lock();
    m_writing = false;
    for (const auto& [key, spent] : batch) {
        // The newest write decides: a success clears the key's earlier failure.
        m_failed.erase(key);
        if (!written) m_failed.insert(key);
    }
}

} // namespace pimlet
