// How a call into the library went. What a peer does wrong is never a Status; it is an event.
#pragma once

#include <string>

namespace nerivo {

enum class StatusCode { Ok, InvalidOperation, ObjectDisposed, ArgumentOutOfRange, Backpressure, SocketError };

struct [[nodiscard]] Status {
    StatusCode Code = StatusCode::Ok;
    std::string Message{};

    explicit operator bool() const { return Code == StatusCode::Ok; }
};

} // namespace nerivo
