/*
 * Keeps the enabled listeners in the order they were enabled. In each late update the last of them
 * gives the mixer its place, its rotation and the point that distances are measured from.
 */
#include "engine/audio/sound_listener.h"

#include "engine/audio/mixer.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<std::vector<SoundListener*>> s_enabled;

} // namespace

void SoundListener::OnEnable() {
    s_enabled->push_back(this);
}

void SoundListener::OnDisable() {
    // The others keep their order, so the one enabled before this takes over.
    std::erase(*s_enabled, this);
}

void SoundListener::OnLateUpdate() {
    if (s_enabled->back() != this) return;
    const SceneObject& origin = m_attenuationObject ? *m_attenuationObject : Object();
    Mixer::Get().SetEars({Object().Position(), Object().Rotation(), origin.Position()});
}

} // namespace pimlet
