// Keeps the started routines, and resumes each when its wait is over.
#pragma once

#include "engine/scene/routine.h"

namespace pimlet {

class RoutineRunner {
public:
    static RoutineHandle Adopt(Routine routine);
    static void Begin(const RoutineHandle& handle);
    static void ResumeDue(Wait::Moment moment);
};

} // namespace pimlet
