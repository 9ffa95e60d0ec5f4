/*
 * Presets, keys and the start all go through SetCount, which adds or destroys bots at the end of
 * the list until its size fits, then publishes the count for the whole process. The bracket and
 * plus or minus keys step from that published count.
 */
#include "chat/devtools/perf_bot_spawner.h"

#include "chat/devtools/perf_bot.h"
#include "engine/animation/animator.h"
#include "engine/animation/skeleton.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

namespace pimlet {
namespace {

// Process-wide, so that the frame recorder can read it without knowing a spawner.
ProcessWide<int> s_activeBotCount;

bool IsNeededForDrawing(Component* component) {
    return dynamic_cast<Renderer*>(component) || dynamic_cast<Animator*>(component) ||
           dynamic_cast<Skeleton*>(component);
}

} // namespace

int PerfBotSpawner::ActiveBotCount() {
    return *s_activeBotCount;
}

void PerfBotSpawner::Describe(Fields& fields) {
    fields("botTemplate", m_botTemplate)("motionClips", m_motionClips)("disableOtherScripts", m_disableOtherScripts);
    fields("columns", m_columns)("spacing", m_spacing)("origin", m_origin)("wanderRadius", m_wanderRadius);
    fields("presetCounts", m_presetCounts)("startPresetIndex", m_startPresetIndex);
}

void PerfBotSpawner::SetCount(int target) {
    if (!m_botTemplate) return Log::Error("[PerfBotSpawner] No bot template is assigned");
    // With 3 bots, taking away 10 asks for -7 and gets 0.
    target = std::max(0, target);
    while (std::ssize(m_bots) < target) SpawnOne();
    for (; std::ssize(m_bots) > target; m_bots.pop_back()) m_bots.back()->Destroy();
    *s_activeBotCount = target;
    Log::Info("[PerfBotSpawner] Bot count = {}", target);
}

void PerfBotSpawner::OnCreate() {
    m_container = &(m_origin ? *m_origin : Object()).CreateChild("PerfBots");
}

void PerfBotSpawner::OnStart() {
    // A negative index starts with no call to SetCount. It must be ruled out before the conversion
    // to size_t below, which would make it huge.
    if (m_startPresetIndex < 0 || m_presetCounts.empty()) return;
    SetCount(m_presetCounts[std::min<size_t>(m_startPresetIndex, m_presetCounts.size() - 1)]);
}

void PerfBotSpawner::OnUpdate() {
    // Six presets use keypad 0 to 5; presets after the tenth have no key.
    for (int digit = 0; digit <= 9 && digit < std::ssize(m_presetCounts); ++digit) {
        if (Input::Pressed(KeypadKey(digit))) SetCount(m_presetCounts[digit]);
    }
    if (Input::Pressed(Key::RightBracket)) SetCount(ActiveBotCount() + 10);
    if (Input::Pressed(Key::LeftBracket)) SetCount(ActiveBotCount() - 10);
    if (Input::Pressed(Key::Equals)) SetCount(ActiveBotCount() + 1);
    if (Input::Pressed(Key::Minus)) SetCount(ActiveBotCount() - 1);
}

void PerfBotSpawner::SpawnOne() {
    // The counter only rises, so names do not repeat, and bots added after a removal take later
    // places in the grid.
    const int index = m_counter++, columns = std::max(1, m_columns);
    // Fills rows along x. With 12 columns and a spacing of 1.5, index 14 is column 2 of row 1: x =
    // (2 - 6) * 1.5 = -6 and z = 1.5.
    const Vec3 home = m_spacing * Vec3(index % columns - columns * 0.5f, 0, index / columns);

    // Stays inactive until the scripts not needed for drawing are disabled.
    SceneObject& bot = m_botTemplate.InstantiateInactive(m_container.Get());
    bot.SetName(fmt::format("PerfBot_{}", index));
    bot.SetLocalPosition(home);
    bot.SetLocalRotation({});
    for (Component* component : bot.ComponentsBelow(Inactive::Include)) {
        if (m_disableOtherScripts && !IsNeededForDrawing(component)) component->SetEnabled(false);
    }
    bot.SetActive(true);
    // Added after the loop above, which would otherwise disable it as well.
    bot.Add<PerfBot>().Init(m_motionClips.empty() ? "" : m_motionClips[index % m_motionClips.size()], m_wanderRadius,
                            home);
    m_bots.push_back(&bot);
}

} // namespace pimlet
