/*
 * Components that poll keys each update, or wait for a button click, to switch things in a test
 * scene. Each one names its scene objects in Describe, and its other methods use them without
 * testing for null. Hiding goes through one shared helper that flips an object's active state.
 */
#include "chat/devtools/debug_switches.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "engine/base/random.h"
#include "engine/canvas/controls/button.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/render/render_settings.h"

namespace pimlet {
namespace {

constexpr int TEXTURE_LEVELS = 4;
constexpr int COPIES_PER_PRESS = 10;

void Toggle(SceneObject& object) {
    object.SetActive(!object.IsActiveSelf());
}

} // namespace

void DebugPerf::Describe(Fields& fields) {
    fields.Required("npcParentObject", m_npcParentObject);
}

void DebugPerf::OnUpdate() {
    if (Input::Pressed(Key::Keypad0)) Toggle(*m_npcParentObject);
    int& skipped = RenderSettings::Current().skippedTextureLevels;
    // Steps through 0, 1, 2 and 3 and back to 0, writing straight into the current render settings
    // through the reference.
    if (Input::Pressed(Key::Keypad1)) skipped = (skipped + 1) % TEXTURE_LEVELS;
}

void DebugTeleport::Describe(Fields& fields) {
    fields.Required("target", m_target);
}

void DebugTeleport::Teleport() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return;
    CharacterMover& mover = pimlet->Character().Mover();
    // Clears the motion from before the jump, which would otherwise carry on at the target.
    mover.SetVelocity({});
    mover.SetPosition(m_target->Position());
    mover.SetRotation(m_target->Rotation());
}

void DebugTeleport::OnCreate() {
    // Without a button on the object nothing is connected, and Teleport runs only if other code
    // calls it.
    if (Button* button = Object().Get<Button>()) button->Clicked.Connect(this, &DebugTeleport::Teleport);
}

void PimletSpawnerDebug::Describe(Fields& fields) {
    fields.Required("debugTemplate", m_debugTemplate).Required("spawnParent", m_spawnParent);
    fields.Required("spawnStart", m_spawnStart).Required("spawnEnd", m_spawnEnd);
}

void PimletSpawnerDebug::OnUpdate() {
    if (Input::Pressed(Key::Keypad9)) Toggle(*m_spawnParent);
    if (!Input::Pressed(Key::Keypad8)) return;
    Random& random = Random::Shared();
    for (int i = 0; i < COPIES_PER_PRESS; ++i) {
        // Each axis gets its own share, so copies fill the box between the two corners; one common
        // share would put them all on its diagonal. From (0, 0, 0) to (10, 2, 10), shares of 0.5,
        // 0.25 and 0.1 give (5, 0.5, 1).
        const Vec3 shares{random.Value(), random.Value(), random.Value()};
        // The copies go under the spawn parent, which is why switching that one object hides or
        // shows them all.
        m_debugTemplate.Instantiate(glm::mix(m_spawnStart->Position(), m_spawnEnd->Position(), shares),
                                    m_spawnParent->Rotation(), m_spawnParent.Get());
    }
}

void ToggleStatsOverlay::Describe(Fields& fields) {
    fields.Required("overlayObject", m_overlayObject);
}

void ToggleStatsOverlay::OnUpdate() {
    if (Input::Held(Key::LeftControl) && Input::Pressed(Key::P)) Toggle(*m_overlayObject);
}

void LowFPSWarning::Describe(Fields& fields) {
    fields("timeToWaitBeforeWarning", m_timeToWaitBeforeWarning)("warningMessage", m_warningMessage);
}

} // namespace pimlet
