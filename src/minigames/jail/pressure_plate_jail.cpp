/*
 * Opens a jail for a set time once all its plates are pressed together. A press on the server
 * leads to UpdateJailState, which starts StayOpen; that routine flips a synced flag, and on
 * clients OnJailChanged turns it into bars, a sound and a chat line.
 */
#include "minigames/jail/pressure_plate_jail.h"

#include "chat/ui_chat_log.h"
#include "core/localization/l10n.h"
#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "minigames/jail/pressure_plate.h"

namespace pimlet {

void PressurePlateJail::Describe(Fields& fields) {
    fields("jailRemoveDuration", m_jailRemoveDuration).Required("jail", m_jail).Required("plates", m_plates);
    fields("unlockedEventReference", m_unlockedEventReference);
}

void PressurePlateJail::OnStartServer() {
    for (const auto& plate : m_plates) plate->OnUpdateJailState.Connect(this, &PressurePlateJail::UpdateJailState);
}

void PressurePlateJail::OnStopServer() {
    for (const auto& plate : m_plates) plate->OnUpdateJailState.Disconnect(this);
    // A StayOpen that is still waiting would otherwise write the flag after the server has
    // stopped.
    StopAllRoutines();
}

void PressurePlateJail::OnStartClient() {
    m_jail->SetActive(m_jailActive);
    m_jailActive.Changed.Connect(this, &PressurePlateJail::OnJailChanged);
}

void PressurePlateJail::UpdateJailState() {
    const auto isPressed = [](const auto& plate) { return plate->IsPressed(); };
    // A press while the jail is open starts no second routine, so it neither prolongs the opening
    // nor closes the bars early. Stepping off a plate does not close them either.
    if (m_jailActive && std::ranges::all_of(m_plates, isPressed)) StartRoutine(StayOpen());
}

Routine PressurePlateJail::StayOpen() {
    m_jailActive = false;
    co_await Seconds(m_jailRemoveDuration);
    m_jailActive = true;
}

void PressurePlateJail::OnJailChanged(bool, bool isClosed, NetSide side) {
    // Somebody who arrives to an open jail hears of the value too, but the bars are gone already.
    if (side != NetSide::Client || isClosed == m_jail->IsActiveSelf()) return;
    m_jail->SetActive(isClosed);
    if (isClosed) return;
    Audio::PlayOneShot(m_unlockedEventReference, Object().Position());
    UIChatLog::Post(L10n::Get(L10n::UI, "jail.mechanism"));
}

} // namespace pimlet
