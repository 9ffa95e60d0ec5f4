// A value moving over time. A tween starts by itself, belongs to an owner and ends with it; a Tween is only a handle,
// which may be dropped, kept to kill it, or awaited.
//
//     m_pop = Tween::Scale(Object(), Vec3{1}, 0.3f).With(Ease::OutBack).Unscaled();
//     co_await Tween::Value(this, 0.0f, 1.0f, 0.5f, [this](float alpha) { m_group->SetAlpha(alpha); });
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/ease.h"
#include "engine/scene/routine.h"

namespace pimlet {

class SceneObject;
struct TweenState;

class Tween {
public:
    enum class Loop { Restart, YoYo };
    static constexpr int FOREVER = -1;

    Tween() = default;

    // Calls apply with the eased progress, 0 to 1. The ease is OutQuad unless With says otherwise.
    static Tween Over(const Tracked* owner, float duration, std::function<void(float)> apply);

    template <class T, class Set>
    static Tween Value(const Tracked* owner, T from, T to, float duration, Set set) {
        return Over(owner, duration, [=](float t) { set(LerpUnclamped(from, to, t)); });
    }

    // Like Value, but asks get for the starting value when it begins: after its delay, or at its turn in a sequence.
    template <class T, class Get, class Set>
    static Tween To(const Tracked* owner, Get get, Set set, T to, float duration) {
        return Over(owner, duration, [=, from = std::optional<T>{}](float t) mutable {
            if (!from) from = get();
            set(LerpUnclamped(*from, to, t));
        });
    }

    // These belong to the object that they move.
    static Tween Move(SceneObject& object, Vec3 to, float duration);
    static Tween LocalMove(SceneObject& object, Vec3 to, float duration);
    static Tween LocalRotate(SceneObject& object, Quat to, float duration);
    static Tween Scale(SceneObject& object, Vec3 to, float duration);

    // Kicks out by up to the punch, then wobbles back to where it started. Vibrato is swings a second; elasticity is
    // how far, 0 to 1, the back swings go. Punch calls apply with the share of the kick.
    static Tween Punch(const Tracked* owner, float duration, int vibrato, float elasticity,
                       std::function<void(float)> apply);
    static Tween PunchScale(SceneObject& object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(SceneObject& object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(SceneObject& object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

    static Tween After(const Tracked* owner, float delay, std::function<void()> call);

    // A sequence takes over the tweens that it is given. Join starts one together with the last one appended.
    static Tween Sequence(const Tracked* owner);
    Tween Append(const Tween& tween);
    Tween Join(const Tween& tween);
    Tween Insert(float time, const Tween& tween);
    Tween AppendInterval(float seconds);
    Tween AppendCall(std::function<void()> call);

    // The overshoot is that of the Back eases.
    Tween With(Ease ease, float overshoot = DEFAULT_OVERSHOOT);
    Tween Delay(float seconds);
    Tween Loops(int count, Loop loop = Loop::Restart);
    Tween Unscaled();
    Tween OnComplete(std::function<void()> call);

    bool IsPlaying() const;

    // Kill stops it where it is. Complete jumps to the end first, and calls OnComplete.
    void Kill();
    void Complete();
    static void KillAll(const Tracked* owner);
    static void CompleteAll(const Tracked* owner);

    Wait operator co_await() const;

    // For the frame loop.
    static void AdvanceAll();

private:
    std::weak_ptr<TweenState> m_state;
};

} // namespace pimlet
