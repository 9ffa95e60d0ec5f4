/*
 * Gives callers one shared set of hooks through a function-local static.
 */
#include "ui/hud/hud_hooks.h"

#include "engine/base/process_wide.h"

namespace pimlet {

HudHooks& HudHooks::Get() {
    static ProcessWide<HudHooks> s_hooks;
    return *s_hooks;
}

} // namespace pimlet
