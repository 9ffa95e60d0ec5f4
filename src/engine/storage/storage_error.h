// Why a file could not be read or written. Callers treat a damaged file differently from one they may not open.
#pragma once

#include <stdexcept>
#include <string>

namespace pimlet {

struct StorageError : std::runtime_error {
    enum class Kind {
        InUse,    // another program holds the file for now
        Access,   // any other refusal by the system
        NotFound, // no such file, or no such key
        Damaged,  // empty, cut short, or not of the expected type
    };

    StorageError(Kind kind, const std::string& message) : runtime_error(message), kind(kind) {}

    Kind kind;
};

} // namespace pimlet
