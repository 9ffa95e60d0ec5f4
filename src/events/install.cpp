/*
 * Hands the component types of the concerts and the train to the given Setup, so that callers of
 * InstallEvents need none of their headers.
 */
#include "events/install.h"

#include "engine/content/setup.h"
#include "events/concert/show/concert_light_show.h"
#include "events/concert/stage/concert_fixture.h"
#include "events/concert/stage/concert_pyro.h"
#include "events/concert/stage/concert_screen.h"
#include "events/concert/stage/stage_dressing.h"
#include "events/concert/stage_manager.h"
#include "events/concert/stage_manager_v2.h"
#include "events/concert/swords/concert_quell_set.h"
#include "events/train/spline_animate_rigidbody.h"
#include "events/train/train_parent.h"
#include "events/train/train_spline.h"

namespace pimlet {

void InstallEvents(Setup& setup) {
    setup.Components<StageManagerV2, StageManager, StageDressing>();
    setup.Components<ConcertLightShow, ConcertFixture, ConcertScreen, ConcertPyro, ConcertQuellSet>();
    // SplineContainer has no include of its own above; its header comes in through
    // spline_animate_rigidbody.h.
    setup.Components<TrainParent, TrainSpline, SplineAnimateRigidbody, SplineContainer>();
}

} // namespace pimlet
