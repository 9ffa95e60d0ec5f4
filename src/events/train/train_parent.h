// The railway's timetable. The server sends the train at random intervals; every client starts its own at the same
// moment, and counts down to the next on the station's signs.
#pragma once

#include "engine/net/net_component.h"

namespace pimlet {

class Label;
class TrainSpline;

class TrainParent : public NetComponent {
public:
    void Describe(Fields& fields) override;

    // On the server: the train leaves in the next frame.
    void DebugResetTrain();

private:
    void OnUpdate() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStartClient() override;

    void DrawDelay();
    float HalfRoundTrip() const;
    void OnStartTrain(float delay);
    void OnAskSync(Connection& joiner);
    void OnAnswerSync(float delay, float elapsedTime);
    void SetNextTrainText(float delay);
    void UpdateSign();

    // Each delay is the time until the next departure.
    ObserversCall<float> RpcStartTrain{this, 0, To::ServerToo, &TrainParent::OnStartTrain};
    ServerCall<> RpcAskSync{this, 1, From::AnyClient, &TrainParent::OnAskSync};
    TargetCall<float, float> RpcAnswerSync{this, 2, &TrainParent::OnAnswerSync};

    std::vector<Ref<TrainSpline>> m_trainSpline;
    float m_minDelay = 40;
    float m_maxDelay = 80;
    std::vector<Ref<Label>> m_nextTrainTexts;

    float m_delay = 0;
    float m_elapsedTime = 0;
    bool m_countsFromDeparture = false; // and not from joining
    int m_textVersion = -1;
    int m_shownSecond = -1;
};

} // namespace pimlet
