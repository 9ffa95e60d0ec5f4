// The size in bytes of a type laid out as plain data. Any other type measures 0 and is logged once.
#pragma once

#include <type_traits>

#include "transport/util/logging.h"
#include "transport/util/type_name.h"

namespace nerivo {

template <class T>
class ManagedSizeOf {
public:
    static int Value() {
        static const int value = Measure();
        return value;
    }

private:
    static int Measure() {
        if (std::is_trivially_copyable_v<T>) return sizeof(T);
        Logger<ManagedSizeOf>::LogError(
            "Type [" + FullTypeName(typeid(T)) + "] caused an exception: [The type is not plain data.].", "Measure");
        return 0;
    }
};

} // namespace nerivo
