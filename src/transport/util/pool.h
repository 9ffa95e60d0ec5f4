// Keeps short-lived objects for reuse. Every thread has a small stack of free items that needs no lock, above one
// locked stack that all threads share. A rented item goes back by itself when its handle ends.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace nerivo {

inline constexpr size_t MaximumThreadLocalStackSize = 100;
inline constexpr size_t MaximumGlobalStackSize = 200;

// An object that the resettable pools tell when it comes and goes.
class IPoolResettable {
public:
    virtual ~IPoolResettable() = default;
    virtual void OnReturn() = 0;
    virtual void OnRent() {}
};

// Where a collection goes once its elements have been reset.
enum class PoolReturnType { None = 0, Return = 1 };

namespace pooling {

struct KeepState {
    static void Apply(auto&) {}
};

struct ClearItems {
    static void Apply(auto& collection) {
        if constexpr (requires { collection.Clear(); }) {
            collection.Clear();
        } else {
            collection.clear();
        }
    }
};

struct NoHooks {
    static void OnRent(auto&) {}
    static void OnReturn(auto&) {}
};

// The free items of one kind. Tidy is part of the key, so a pool that promises empty collections never meets a full
// one.
template <class T, class Tidy>
class FreeStacks {
public:
    static std::unique_ptr<T> Pop() {
        if (Stack* local = LocalStack(); local && !local->empty()) return PopFrom(*local);
        Shared& shared = GlobalStack();
        std::lock_guard lock(shared.mutex);
        return shared.items.empty() ? nullptr : PopFrom(shared.items);
    }

    static void Push(std::unique_ptr<T> item) {
        if (Stack* local = LocalStack(); local && local->size() < MaximumThreadLocalStackSize) {
            local->push_back(std::move(item));
            return;
        }
        Shared& shared = GlobalStack();
        std::lock_guard lock(shared.mutex);
        if (shared.items.size() < MaximumGlobalStackSize) shared.items.push_back(std::move(item));
    }

private:
    using Stack = std::vector<std::unique_ptr<T>>;

    struct Shared {
        std::mutex mutex;
        Stack items;
    };

    struct ThreadLocalStackWrapper {
        Stack items;
        ~ThreadLocalStackWrapper() {
            s_hasThreadEnded = true;
            Flush(items);
        }
    };

    static std::unique_ptr<T> PopFrom(Stack& stack) {
        std::unique_ptr<T> item = std::move(stack.back());
        stack.pop_back();
        return item;
    }

    static void Flush(Stack& localStack) {
        if (localStack.empty()) return;
        Shared& shared = GlobalStack();
        std::lock_guard lock(shared.mutex);
        while (!localStack.empty() && shared.items.size() < MaximumGlobalStackSize) {
            shared.items.push_back(PopFrom(localStack));
        }
    }

    // Null for a handle that outlives its thread's storage, as one held by a static object does.
    static Stack* LocalStack() {
        if (s_hasThreadEnded) return nullptr;
        thread_local ThreadLocalStackWrapper wrapper;
        return &wrapper.items;
    }

    // Never destroyed, for the same handles.
    static Shared& GlobalStack() {
        static Shared* const shared = new Shared;
        return *shared;
    }

    static inline thread_local bool s_hasThreadEnded = false;
};

} // namespace pooling

// Tidy says what happens to an item before it is kept. Hooks says whom to tell; pools that differ only in their hooks
// share their stacks.
template <class T, class Tidy, class Hooks = pooling::NoHooks>
class Pool {
    using Stacks = pooling::FreeStacks<T, Tidy>;

    struct GiveBack {
        void operator()(T* item) const noexcept {
            try {
                Recycle(std::unique_ptr<T>(item));
            } catch (...) {
                // A destructor has nobody to tell. The item is dropped rather than reused half reset.
            }
        }
    };

public:
    using Handle = std::unique_ptr<T, GiveBack>;

    static Handle Rent() {
        std::unique_ptr<T> item = Stacks::Pop();
        if (!item) item = std::make_unique<T>();
        Hooks::OnRent(*item);
        return Handle(item.release());
    }

    // Gives an item back early, letting a hook's failure through. With None the hooks run and the caller keeps it.
    static void Return(Handle& item, PoolReturnType returnType = PoolReturnType::Return) {
        if (!item) return;
        if (returnType == PoolReturnType::Return) {
            Recycle(std::unique_ptr<T>(item.release()));
        } else {
            Hooks::OnReturn(*item);
        }
    }

    // As Return, but the handle always ends up empty: with None the item is destroyed.
    static void ReturnAndNullifyReference(Handle& item, PoolReturnType returnType = PoolReturnType::Return) {
        Return(item, returnType);
        std::default_delete<T>()(item.release());
    }

private:
    static void Recycle(std::unique_ptr<T> item) {
        Hooks::OnReturn(*item);
        Tidy::Apply(*item);
        Stacks::Push(std::move(item));
    }
};

namespace pooling {

struct OwnHooks {
    static void OnRent(IPoolResettable& item) { item.OnRent(); }
    static void OnReturn(IPoolResettable& item) { item.OnReturn(); }
};

} // namespace pooling

template <class T>
using ObjectPool = Pool<T, pooling::KeepState>;
template <class T>
using ResettableObjectPool = Pool<T, pooling::KeepState, pooling::OwnHooks>;
template <class T>
using ListPool = Pool<std::vector<T>, pooling::ClearItems>;

// The handle of a resettable object.
template <class T>
using Pooled = typename ResettableObjectPool<T>::Handle;

} // namespace nerivo
