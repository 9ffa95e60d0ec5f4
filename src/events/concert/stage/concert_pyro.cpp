/*
 * Plays the stage's effects from two stores: batteries, filled in OnStart with an effect for each
 * point, and a pool of fireworks that grows on demand. Bursts and queued launches are held as
 * absolute times on Clock::Time(), which OnUpdate compares with the present to stop emitters and
 * launch fireworks. Stopping ends only the emission, so the objects remain for the next Play.
 */
#include "events/concert/stage/concert_pyro.h"

#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "engine/render/light.h"

namespace pimlet {

void ConcertPyro::Describe(Fields& fields) {
    fields("flamePrefab", m_flames.prefab)("flamePoints", m_flames.points)("flameLength", m_flames.factors.lifetime);
    fields("confettiPrefab", m_confetti.prefab)("confettiPoints", m_confetti.points);
    fields("confettiLifetime", m_confetti.factors.lifetime);
    fields("sparksPrefab", m_sparks.prefab)("sparkPoints", m_sparks.points)("sparkSize", m_sparks.factors.size);
    fields("fireworkPrefabs", m_fireworkPrefabs)("fireworkPoints", m_fireworkPoints)("fireworkScale", m_fireworkScale);
    fields("flameSound", m_flameSound)("fireworkSound", m_fireworkSound);
}

void ConcertPyro::Flames(float duration) {
    if (m_flames.Burst(duration, FLAME_COOLDOWN)) Audio::PlayOneShot(m_flameSound, Object().Position());
}

void ConcertPyro::Confetti(float duration) {
    m_confetti.Burst(duration, CONFETTI_COOLDOWN);
}

// Adds to whatever is still queued: 3 at an interval of 0.5 launch now, after 0.5 and after 1
// second. A count of zero adds nothing.
void ConcertPyro::Fireworks(int count, float interval) {
    for (int i = 0; i < count; ++i) m_pendingFireworks.push_back(Clock::Time() + i * interval);
}

void ConcertPyro::SetSparks(bool on) {
    // Asking for the state it already has changes nothing, so repeated calls do not restart the
    // sparks.
    if (std::exchange(m_sparksOn, on) == on) return;
    on ? m_sparks.Play(UNTIL_STOPPED) : m_sparks.Stop();
}

void ConcertPyro::StopAll() {
    m_flames.Stop();
    m_confetti.Stop();
    SetSparks(false);
    m_pendingFireworks.clear();
}

void ConcertPyro::OnStart() {
    for (Battery* battery : {&m_flames, &m_confetti, &m_sparks}) battery->Load();
}

void ConcertPyro::OnUpdate() {
    const double now = Clock::Time();
    m_flames.StopThoseDue(now);
    m_confetti.StopThoseDue(now);
    // Launches that fell due during one long frame all go off together in this one.
    for (size_t due = std::erase_if(m_pendingFireworks, [&](double time) { return time <= now; }); due > 0; --due) {
        LaunchFirework();
    }
}

void ConcertPyro::LaunchFirework() {
    if (m_fireworkPrefabs.empty() || m_fireworkPoints.empty()) return;
    // Three points at a time, so that they leap about the sky.
    SceneObject& point = *m_fireworkPoints[m_fireworkCount * 3 % m_fireworkPoints.size()];
    // Prefabs advance by one while points advance by three: with 8 points and 2 prefabs, the first
    // four launches use points 0, 3, 6, 1 and prefabs 0, 1, 0, 1.
    const ObjectTemplate& prefab = m_fireworkPrefabs[m_fireworkCount % m_fireworkPrefabs.size()];
    ++m_fireworkCount;

    if (Effect* firework = TakeFirework(prefab, point)) {
        // A reused firework may have been made under another point, so its pose is set afresh at
        // each launch.
        firework->System->Object().SetPose(point.Position(), point.Rotation() * firework->OwnRotation);
        firework->Play(UNTIL_STOPPED);
        Audio::PlayOneShot(m_fireworkSound, point.Position());
    }
}

// Reuses a firework of the same template once its particles have died. With the pool full and none
// free it returns null, and that launch is skipped. The pointer leads into m_fireworks, which may
// move when it grows, so use it at once.
ConcertPyro::Effect* ConcertPyro::TakeFirework(const ObjectTemplate& prefab, SceneObject& point) {
    for (Effect& firework : m_fireworks) {
        if (firework.Template == prefab && !firework.System->IsAlive()) return &firework;
    }
    if (m_fireworks.size() >= MAX_FIREWORKS) return nullptr;
    const auto made = MakeEffect(prefab, point, {.scale = m_fireworkScale});
    return made ? &m_fireworks.emplace_back(*made) : nullptr;
}

std::optional<ConcertPyro::Effect> ConcertPyro::MakeEffect(const ObjectTemplate& prefab, SceneObject& point,
                                                           Factors factors) {
    // Made inactive, so that playOnEnable is off and the scaling done before it wakes.
    SceneObject& instance = prefab.InstantiateInactive(&point);
    const auto emitters = instance.GetAllInChildren<ParticleEmitter>(Inactive::Include);
    if (emitters.empty()) {
        instance.Destroy();
        return std::nullopt;
    }

    instance.SetLocalPosition({});
    instance.SetLocalScale(instance.LocalScale() * factors.scale);
    // The few real lights that a view can have belong to the fixtures.
    for (Light* light : instance.GetAllInChildren<Light>(Inactive::Include)) light->Destroy();
    for (ParticleEmitter* emitter : emitters) {
        emitter->playOnEnable = false;
        emitter->style.lifetime.Scale(factors.lifetime);
        emitter->style.size.Scale(factors.size);
    }
    instance.SetActive(true);
    return Effect{prefab, emitters.front(), instance.LocalRotation()};
}

void ConcertPyro::Effect::Play(double duration) {
    System->Play();
    IsEmitting = true;
    StopTime = Clock::Time() + duration;
}

void ConcertPyro::Effect::Stop() {
    // StopThoseDue comes here every frame for effects that ended long ago; the flag lets only the
    // first call through.
    if (std::exchange(IsEmitting, false)) System->Stop();
}

void ConcertPyro::Battery::Load() {
    if (!prefab) return;
    for (const Ref<SceneObject>& point : points) {
        if (const auto made = MakeEffect(prefab, *point, factors)) effects.push_back(*made);
    }
}

void ConcertPyro::Battery::Play(double duration) {
    for (Effect& effect : effects) effect.Play(duration);
}

bool ConcertPyro::Battery::Burst(float duration, float cooldown) {
    if (Clock::Time() < nextTime) return false;
    // The cooldown runs from the end of the burst: flames of 2 seconds fired at 10 block the next
    // until 13.5.
    nextTime = Clock::Time() + duration + cooldown;
    Play(duration);
    return true;
}

void ConcertPyro::Battery::StopThoseDue(double now) {
    for (Effect& effect : effects) {
        // An endless effect has an infinite StopTime, which no clock reaches, but Battery::Stop
        // passes infinity as the present and so catches it too.
        if (effect.StopTime <= now) effect.Stop();
    }
}

} // namespace pimlet
