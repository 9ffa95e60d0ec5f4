/*
 * AdvanceAll adds the frame's time to every playing top-level tween and calls Seek, which turns
 * that time into a cycle and a progress. Show then passes the eased progress to apply and seeks
 * the steps, so a sequence is itself a tween that drives others by its own time. The list s_tweens
 * keeps top-level states alive, a sequence keeps its steps, and a handle keeps nothing alive.
 * Callbacks may start, kill or complete tweens on the way, so states leave the list only at the
 * end of AdvanceAll.
 */
#include "engine/scene/tween.h"

#include <vector>

#include "engine/base/clock.h"
#include "engine/base/process_wide.h"
#include "engine/scene/scene_object.h"

namespace pimlet {

struct TweenState {
    struct Step {
        double start;
        std::shared_ptr<TweenState> tween;
    };

    // An id rather than a pointer, so that an owner that has gone is simply not found. The default
    // id means no owner.
    Tracked::Id owner;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::vector<Step> steps;
    double duration = 0;
    double delay = 0;
    double elapsed = 0;
    double lastAppendedAt = 0;
    Ease ease = Ease::OutQuad;
    float overshoot = DEFAULT_OVERSHOOT;
    Tween::Loop loop = Tween::Loop::Restart;
    int loops = 1;
    int64_t cycle = 0;
    bool unscaled = false;
    bool inSequence = false;
    bool finished = false;
    bool completing = false;
    bool killed = false;

    bool IsLive() const { return !killed && (owner == Tracked::Id{} || Tracked::Find(owner)); }
    bool IsPlaying() const { return IsLive() && !finished; }
    // FOREVER is -1 and counts as one cycle here: a delay of 0.5 and a duration of 2 give 6.5 for
    // three loops and 2.5 for FOREVER.
    double Length() const { return delay + duration * std::max(loops, 1); }

    // Shows the tween as it is that long after its start.
    void Seek(double time) {
        // Summed frame times and a sequence's products can land a hair short of a boundary, which
        // must still count as reached.
        constexpr double TOLERANCE = 1e-6;
        if (!IsLive() || time < delay - TOLERANCE) return;
        // A tween without duration is over at once, even with FOREVER, which also keeps the
        // divisions below from dividing by zero.
        const bool over = duration <= 0 || (loops != Tween::FOREVER && time >= Length() - TOLERANCE);
        // A sequence goes on seeking steps that are past their end, and onComplete must not run
        // again for them.
        if (over && finished) return;

        const double played = std::max(time - delay, 0.0);
        // With a duration of 2 and three loops, a time of 3.5 after the delay is cycle 1 at
        // progress 0.75, which YoYo shows as 0.25. The end is the last cycle at progress 1, not a
        // fourth one at 0.
        const int64_t newCycle = over ? std::max(loops, 1) - 1 : static_cast<int64_t>(played / duration);
        if (std::exchange(cycle, newCycle) != newCycle && loop == Tween::Loop::Restart) RestartSteps();
        const double progress = over ? 1 : played / duration - static_cast<double>(cycle);
        Show(loop == Tween::Loop::YoYo && cycle % 2 == 1 ? 1 - progress : progress);

        // Set before the callback, which thus sees the tween as no longer playing. Show may have
        // killed the tween or its owner, hence the second IsLive.
        finished = over;
        if (over && onComplete && IsLive()) onComplete();
    }

    // The ease shapes only what apply gets. Steps are timed by the plain progress: halfway through
    // 3 seconds, a step that starts at 1 is sought at 0.5.
    void Show(double progress) {
        if (apply) apply(Eased(ease, static_cast<float>(progress), overshoot));
        for (size_t i = 0; i < steps.size() && IsLive(); ++i)
            steps[i].tween->Seek(progress * duration - steps[i].start);
    }

    // The steps are first run to the end of the cycle, since a frame that crosses into the next
    // one would otherwise skip their last values and callbacks.
    void RestartSteps() {
        if (steps.empty()) return;
        Show(1);
        for (Step& step : steps) step.tween->Rewind();
    }

    // A starting value that a step's apply has already captured is kept, so each replay begins
    // from the same place.
    void Rewind() {
        finished = false;
        cycle = 0;
        for (Step& step : steps) step.tween->Rewind();
    }

    // A tween that is told to complete from inside its own calls is already on its way there.
    void Complete() {
        if (!IsPlaying() || completing) return;
        completing = true;
        // An endless tween has no end to jump to, so it is only killed and its onComplete is not
        // called.
        if (loops != Tween::FOREVER) Seek(Length());
        killed = true;
    }
};

namespace {

ProcessWide<std::vector<std::shared_ptr<TweenState>>> s_tweens;

// The owner must not be null. The count is taken first and the vector indexed afresh, because an
// action may run callbacks that add tweens; those are left alone.
void ForEachOwnedBy(const Tracked* owner, void (*action)(TweenState&)) {
    for (size_t i = 0, count = s_tweens->size(); i < count; ++i) {
        TweenState& tween = *(*s_tweens)[i];
        if (tween.owner == owner->TrackingId()) action(tween);
    }
}

// Tweens one property of an object from whatever it is when the tween begins.
template <class T, class Blend>
std::function<void(float)> FromCurrent(SceneObject& object, T (Transform::*get)() const, void (Transform::*set)(T),
                                       Blend blend) {
    // Seek calls nothing before the delay is over, so the value is read then and not at creation.
    // The object is held by reference, which relies on the tween being owned by that same object.
    return [&object, get, set, blend, from = std::optional<T>{}](float t) mutable {
        if (!from) from = (object.*get)();
        (object.*set)(blend(*from, t));
    };
}

// Unclamped, so that an ease that overshoots can carry the value past its target.
auto Towards(Vec3 to) {
    return [to](Vec3 from, float t) { return LerpUnclamped(from, to, t); };
}

auto OffsetBy(Vec3 punch) {
    return [punch](Vec3 from, float share) { return from + punch * share; };
}

} // namespace

// The tween first moves in an AdvanceAll that starts after this call; one created by a callback
// during AdvanceAll waits for the next.
Tween Tween::Over(const Tracked* owner, float duration, std::function<void(float)> apply) {
    const auto& state = s_tweens->emplace_back(std::make_shared<TweenState>());
    state->owner = owner ? owner->TrackingId() : Tracked::Id{};
    state->duration = duration;
    state->apply = std::move(apply);

    Tween tween;
    tween.m_state = state;
    return tween;
}

Tween Tween::Move(SceneObject& object, Vec3 to, float duration) {
    return Over(&object, duration, FromCurrent(object, &Transform::Position, &Transform::SetPosition, Towards(to)));
}

Tween Tween::LocalMove(SceneObject& object, Vec3 to, float duration) {
    return Over(&object, duration,
                FromCurrent(object, &Transform::LocalPosition, &Transform::SetLocalPosition, Towards(to)));
}

Tween Tween::LocalRotate(SceneObject& object, Quat to, float duration) {
    auto turn = [to](Quat from, float t) { return glm::normalize(glm::slerp(from, to, t)); };
    return Over(&object, duration, FromCurrent(object, &Transform::LocalRotation, &Transform::SetLocalRotation, turn));
}

Tween Tween::Scale(SceneObject& object, Vec3 to, float duration) {
    return Over(&object, duration, FromCurrent(object, &Transform::LocalScale, &Transform::SetLocalScale, Towards(to)));
}

Tween Tween::Punch(const Tracked* owner, float duration, int vibrato, float elasticity,
                   std::function<void(float)> apply) {
    // A whole number of half waves brings the sine back to zero at the end, and at least two give
    // one swing back. Ten a second over 0.35 seconds make 3.
    const float swings = std::max(std::floor(static_cast<float>(vibrato) * duration), 2.0f);
    auto wobble = [=, apply = std::move(apply)](float t) {
        // The divisor makes the fade exactly 1 at the first peak, so the first swing reaches the
        // full punch. With 3 swings that is t = 1/6; at t = 1/2 the result is -0.6, or -0.3 with
        // an elasticity of 0.5.
        const float swing = std::sin(t * swings * PI) * std::min((1 - t) / (1 - 0.5f / swings), 1.0f);
        apply(swing < 0 ? swing * elasticity : swing);
    };
    // The wobble has its own shape, which the default OutQuad would squeeze towards the start.
    return Over(owner, duration, wobble).With(Ease::Linear);
}

Tween Tween::PunchScale(SceneObject& object, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(&object, duration, vibrato, elasticity,
                 FromCurrent(object, &Transform::LocalScale, &Transform::SetLocalScale, OffsetBy(punch)));
}

Tween Tween::PunchPosition(SceneObject& object, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(&object, duration, vibrato, elasticity,
                 FromCurrent(object, &Transform::LocalPosition, &Transform::SetLocalPosition, OffsetBy(punch)));
}

Tween Tween::PunchRotation(SceneObject& object, Vec3 punch, float duration, int vibrato, float elasticity) {
    auto turn = [punch](Quat from, float share) { return from * FromEuler(punch * share); };
    return Punch(&object, duration, vibrato, elasticity,
                 FromCurrent(object, &Transform::LocalRotation, &Transform::SetLocalRotation, turn));
}

Tween Tween::After(const Tracked* owner, float delay, std::function<void()> call) {
    // The wait is the tween's duration, so a Delay set on it adds to the wait rather than
    // replacing it.
    return Over(owner, delay, {}).OnComplete(std::move(call));
}

Tween Tween::Sequence(const Tracked* owner) {
    // It has no length yet, so without a delay the next AdvanceAll ends and drops it unless steps
    // have been added by then.
    return Over(owner, 0, {});
}

Tween Tween::Append(const Tween& tween) {
    // After appending 2 seconds and joining 3, both from 0, the next Append starts at 3.
    if (const auto sequence = m_state.lock()) sequence->lastAppendedAt = sequence->duration;
    return Join(tween);
}

Tween Tween::Join(const Tween& tween) {
    const auto sequence = m_state.lock();
    return sequence ? Insert(static_cast<float>(sequence->lastAppendedAt), tween) : *this;
}

Tween Tween::Insert(float time, const Tween& tween) {
    const auto sequence = m_state.lock(), step = tween.m_state.lock();
    if (!sequence || !step) return *this;
    // From here on AdvanceAll leaves the step alone, so its own Unscaled no longer matters: the
    // sequence's clock drives it.
    step->inSequence = true;
    sequence->steps.push_back({time, step});
    // The length is read now, so a step's delay and loops must be set before it is inserted.
    sequence->duration = std::max(sequence->duration, time + step->Length());
    return *this;
}

Tween Tween::AppendInterval(float seconds) {
    return Append(Over(nullptr, seconds, {}));
}
Tween Tween::AppendCall(std::function<void()> call) {
    return Append(After(nullptr, 0, std::move(call)));
}

Tween Tween::With(Ease ease, float overshoot) {
    if (const auto state = m_state.lock()) {
        state->ease = ease;
        state->overshoot = overshoot;
    }
    return *this;
}

Tween Tween::Delay(float seconds) {
    if (const auto state = m_state.lock()) state->delay = seconds;
    return *this;
}

Tween Tween::Loops(int count, Loop loop) {
    if (const auto state = m_state.lock()) {
        // Any count below 1 other than FOREVER plays once.
        state->loops = count;
        state->loop = loop;
    }
    return *this;
}

Tween Tween::Unscaled() {
    if (const auto state = m_state.lock()) state->unscaled = true;
    return *this;
}

Tween Tween::OnComplete(std::function<void()> call) {
    if (const auto state = m_state.lock()) state->onComplete = std::move(call);
    return *this;
}

bool Tween::IsPlaying() const {
    const auto state = m_state.lock();
    return state && state->IsPlaying();
}

void Tween::Kill() {
    // Only a mark, so a tween can be killed from its own callback while its state is still in use.
    if (const auto state = m_state.lock()) state->killed = true;
}

void Tween::Complete() {
    if (const auto state = m_state.lock()) state->Complete();
}

void Tween::KillAll(const Tracked* owner) {
    ForEachOwnedBy(owner, [](TweenState& tween) { tween.killed = true; });
}

void Tween::CompleteAll(const Tracked* owner) {
    ForEachOwnedBy(owner, [](TweenState& tween) { tween.Complete(); });
}

Wait Tween::operator co_await() const {
    // This also holds once the tween is killed or its owner has gone. The copied handle does not
    // keep the tween alive.
    return Until([tween = *this] { return !tween.IsPlaying(); });
}

void Tween::AdvanceAll() {
    for (size_t i = 0, count = s_tweens->size(); i < count; ++i) {
        TweenState& tween = *(*s_tweens)[i];
        if (tween.inSequence || !tween.IsPlaying()) continue;
        tween.elapsed += tween.unscaled ? Clock::UnscaledDeltaTime() : Clock::DeltaTime();
        tween.Seek(tween.elapsed);
    }
    // Steps leave the list here too and live on through their sequence.
    std::erase_if(*s_tweens, [](const auto& tween) { return tween->inSequence || !tween->IsPlaying(); });
}

} // namespace pimlet
