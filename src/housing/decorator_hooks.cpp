/*
 * Holds the one registered decorator for the whole process and answers for it, with null or false
 * while there is none.
 */
#include "housing/decorator_hooks.h"

#include "engine/base/process_wide.h"
#include "engine/scene/component.h"

namespace pimlet {
namespace {

ProcessWide<Ref<Component>> s_decorator;

IHouseDecorator* Current() {
    // A component that does not implement the interface also comes out as null.
    return dynamic_cast<IHouseDecorator*>(s_decorator->Get());
}

} // namespace

void IHouseDecorator::Register(Component& decorator) {
    *s_decorator = &decorator;
}

IHouseDecorator* IHouseDecorator::Idle() {
    IHouseDecorator* decorator = Current();
    return decorator && !decorator->HasSession() && !decorator->HasDialog() ? decorator : nullptr;
}

bool IHouseDecorator::IsDecorating() {
    const IHouseDecorator* decorator = Current();
    return decorator && decorator->HasSession();
}

} // namespace pimlet
