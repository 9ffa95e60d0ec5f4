#include "core/launch_options.h"

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<LaunchOptions> s_current;

} // namespace

LaunchOptions& LaunchOptions::Current() {
    return *s_current;
}

} // namespace pimlet
