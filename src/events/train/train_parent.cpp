/*
 * Runs the train timer twice over: the server's copy decides when a train leaves, and a client's
 * copy only feeds the signs. When the server's time runs out it draws a new delay and sends it
 * with the start call, which restarts the cars and the countdown together. A client that joins
 * asks for the state and gets the time left, plus the position of a train already under way. On a
 * host both roles share m_delay and m_elapsedTime.
 */
#include "events/train/train_parent.h"

#include "chat/admin/admin_hooks.h"
#include "core/localization/l10n.h"
#include "engine/base/random.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "events/train/train_spline.h"

namespace pimlet {
namespace {

constexpr float FIRST_DEPARTURE = 10;
constexpr float HOLD_AT_ZERO = 5;

} // namespace

void TrainParent::Describe(Fields& fields) {
    fields.Required("trains", m_trainSpline)("minDelay", m_minDelay)("maxDelay", m_maxDelay);
    fields("nextTrainTexts", m_nextTrainTexts);
}

void TrainParent::OnStartServer() {
    if (!IsEnabled()) return;
    AdminHooks::Get().resetTrain = [self = Ref(this)] {
        if (self) self->DebugResetTrain();
    };
    DrawDelay();
    // Starts the clock part-way, so that the first train leaves after FIRST_DEPARTURE: with a
    // delay of 60 it begins at 50.
    m_elapsedTime = m_delay - FIRST_DEPARTURE;
}

void TrainParent::OnStopServer() {
    AdminHooks::Get().resetTrain = nullptr;
}

void TrainParent::OnStartClient() {
    if (!IsServer()) RpcAskSync();
}

void TrainParent::DebugResetTrain() {
    if (RequireServer()) m_elapsedTime += m_delay;
}

void TrainParent::OnUpdate() {
    m_elapsedTime += Clock::DeltaTime();
    if (IsServer() && m_elapsedTime > m_delay) {
        m_elapsedTime = 0;
        // The new delay must be drawn before the call, which carries it to the signs.
        DrawDelay();
        RpcStartTrain(m_delay);
    }
    if (IsClient()) UpdateSign();
}

void TrainParent::DrawDelay() {
    m_delay = Random::Shared().Range(m_minDelay, m_maxDelay);
}

float TrainParent::HalfRoundTrip() const {
    // Milliseconds to half of it in seconds: 120 becomes 0.06. Zero on the server, so that a
    // host's own start call leaves the delay it has just drawn unchanged.
    return IsServer() ? 0 : Network().Time().RoundTripTime() / 2000.0f;
}

void TrainParent::OnStartTrain(float delay) {
    for (const Ref<TrainSpline>& train : m_trainSpline) train->StartTrain();
    m_countsFromDeparture = true;
    if (IsClient()) SetNextTrainText(delay);
}

void TrainParent::OnAskSync(Connection& joiner) {
    const bool isRunning = !m_trainSpline.empty() && m_trainSpline.front()->SplineAnimate().IsPlaying();
    // Sends what is left, not the whole delay: 15 when 45 of 60 seconds have gone. An elapsed time
    // of 0 tells the joiner that no train is running.
    RpcAnswerSync(joiner, m_delay - m_elapsedTime,
                  isRunning ? m_trainSpline.front()->SplineAnimate().ElapsedTime() : 0);
}

void TrainParent::OnAnswerSync(float delay, float elapsedTime) {
    if (elapsedTime > 0 && std::isfinite(elapsedTime)) {
        for (const Ref<TrainSpline>& train : m_trainSpline) {
            train->SplineAnimate().Restart(true);
            train->SplineAnimate().SetElapsedTime(elapsedTime + HalfRoundTrip());
        }
    }
    m_countsFromDeparture = false;
    SetNextTrainText(delay);
}

void TrainParent::SetNextTrainText(float delay) {
    m_elapsedTime = 0;
    m_delay = std::max(0.0f, delay - HalfRoundTrip());
    // No elapsed second is -1, so the next UpdateSign writes the text anew.
    m_shownSecond = -1;
}

void TrainParent::UpdateSign() {
    const int second = static_cast<int>(m_elapsedTime);
    if (second == m_shownSecond && L10n::Version() == m_textVersion) return;
    m_shownSecond = second;
    m_textVersion = L10n::Version();

    // After a departure the sign rests on 0:00 before it shows the new countdown. With a delay of
    // 75, it reads 1:08 at 6.5 seconds. A joiner skips the rest and counts at once.
    const bool hasJustLeft = m_countsFromDeparture && m_elapsedTime <= HOLD_AT_ZERO;
    const int toGo =
        hasJustLeft ? 0 : static_cast<int>(std::clamp<float>(m_delay - m_elapsedTime, 0, SECONDS_PER_HOUR));
    const std::string text =
        fmt::format("{}\n<mspace=0.57em>{}:{:02}", L10n::Get(L10n::UI, "train.next_in", "Next train in"),
                    toGo / SECONDS_PER_MINUTE, toGo % SECONDS_PER_MINUTE);
    for (const Ref<Label>& sign : m_nextTrainTexts) sign->SetText(text);
}

} // namespace pimlet
