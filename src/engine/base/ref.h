// Ref<T> is how anything refers to what it does not own: a slot and a generation, which read as empty once the
// target is gone. Main thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace pimlet {

// Something that a Ref can point to, and that subscriptions and tweens can belong to. A plain class that wants its
// subscriptions to end with it derives from Tracked, or keeps one as a member.
class Tracked {
public:
    struct Id {
        uint32_t slot = 0;
        uint32_t generation = 0;

        uint64_t Packed() const { return uint64_t{generation} << 32 | slot; }
        bool operator==(const Id&) const = default;
    };

    Tracked();
    ~Tracked() { Untrack(); }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    Id TrackingId() const { return m_id; }

    static Tracked* Find(Id id) {
        return id.slot != 0 && s_slots[id.slot].generation == id.generation ? s_slots[id.slot].target : nullptr;
    }
    // Asks for the memory that Find will read, a little ahead of a walk over many.
    static void Prefetch(Id id) { __builtin_prefetch(&s_slots[id.slot]); }

    // Empties every Ref to this ahead of its destructor.
    void Untrack();

private:
    struct Slot {
        Tracked* target;
        uint32_t generation;
        uint32_t nextFree;
    };

    static inline Slot* s_slots = nullptr;
    Id m_id;
};

[[noreturn]] void AbortOnEmptyRef();

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    // A template, so that naming Ref<T> never needs more than a declaration of T.
    template <class U>
    requires std::convertible_to<U*, T*> Ref(U* target) : m_id(target ? target->TrackingId() : Tracked::Id{}) {}

    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other) : m_id(other.TrackingId()) {}

    T* Get() const { return static_cast<T*>(Tracked::Find(m_id)); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        if (!target) AbortOnEmptyRef();
        return *target;
    }

    explicit operator bool() const { return Tracked::Find(m_id) != nullptr; }

    // Two references are equal when they were given the same target, even after it has gone, so they can be keys.
    bool operator==(const Ref& other) const { return m_id == other.m_id; }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator<(const Ref& other) const { return m_id.Packed() < other.m_id.Packed(); }

    Tracked::Id TrackingId() const { return m_id; }

private:
    Tracked::Id m_id;
};

template <class T>
Ref(T*) -> Ref<T>;

} // namespace pimlet

template <class T>
struct std::hash<pimlet::Ref<T>> {
    size_t operator()(const pimlet::Ref<T>& ref) const { return ref.TrackingId().Packed(); }
};
