// A jail whose bars open for a while when players stand on all of its plates at once.
#pragma once

#include "engine/audio/sound_event.h"
#include "engine/net/net_component.h"

namespace pimlet {

class PressurePlate;

class PressurePlateJail : public NetComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStartClient() override;
    void OnStopClient() override { m_jailActive.Changed.Disconnect(this); }

    void UpdateJailState();
    Routine StayOpen();
    void OnJailChanged(bool, bool isClosed, NetSide side);

    Synced<bool> m_jailActive{this, 0, true};

    float m_jailRemoveDuration = 150;
    Ref<SceneObject> m_jail; // the bars
    std::vector<Ref<PressurePlate>> m_plates;
    SoundEvent m_unlockedEventReference;
};

} // namespace pimlet
