// Encodes and writes a file's values on a thread of its own, so that no frame waits for the disk. Values that come
// while it is busy share the next write, and of one key's only the newest is written.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/storage/pending_value.h"

namespace pimlet {

class BackgroundWriter {
public:
    // Runs on the writer's thread. False when nothing was written.
    using Write = std::function<bool(const SaveValue::Record& values)>;

    explicit BackgroundWriter(Write write);
    // Writes what still waits.
    ~BackgroundWriter();

    // They are written together, or not at all.
    void Submit(std::initializer_list<PendingValue> values);
    // Returns when all that was submitted has been written or has failed. The file is then the caller's to use.
    void Finish();
    // True, once, when the key's last write failed.
    bool TakeFailure(std::string_view key);

private:
    using Batch = std::map<std::string, std::function<SaveValue()>>;

    void Run();
    void WriteWaiting(std::unique_lock<std::mutex>& lock);

    Write m_write;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Batch m_waiting;
    std::set<std::string> m_failed;
    bool m_writing = false;
    bool m_hurried = false;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace pimlet
