// A countdown that the server starts and stops. Only that travels: every peer calls Update each frame to count down
// its own copy, and a late joiner gets the time that is left.
#pragma once

#include "engine/net/synced.h"

namespace pimlet {

class SyncedTimer final : public SyncedMember {
public:
    // Fires when the timer is started or stopped, but not when it runs out.
    Signal<NetSide> Changed;

    SyncedTimer(NetComponent* component, uint8_t number) : SyncedMember(component, number) {}

    void Start(float seconds);
    void Stop() { Start(0); }
    void Update(float deltaTime);

    float Duration() const { return m_duration; }
    // Zero when it is stopped or has run out.
    float Remaining() const { return m_remaining; }
    float Elapsed() const { return m_duration - m_remaining; }
    bool IsRunning() const { return m_remaining > 0; }

private:
    void WriteAll(WireWriter& wire) const override { wire(m_duration, m_remaining); }
    void Read(WireReader& wire, const Delivery& delivery) override;
    void Reset() override { m_duration = m_remaining = 0; }

    float m_duration = 0;
    float m_remaining = 0;
};

} // namespace pimlet
