/*
 * Runs a pool of sword objects, each of which goes from FREE to ALIVE to SINKING and back to FREE.
 * Summon spends a budget to find spots and plant swords, some with a start time that still lies
 * ahead; Update refills the budget and drives each sword's position and materials from its age on
 * the clock. Init has to come first, since it supplies the root for new objects and fills the
 * budget. Objects are hidden and reused rather than destroyed, so Clear leaves the pool in place.
 */
#include "events/concert/swords/summoned_swords.h"

#include "engine/content/fields.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "ui/settings/comfort_settings.h"

namespace pimlet {
namespace {

constexpr float FAST_SINK_DURATION = 0.45f;
constexpr float MAX_STEP = 0.9f; // how far above or below the summoner's feet the ground may lie
// The upward part of the ground's normal: 0.75 admits slopes up to about 41 degrees.
constexpr float MIN_GROUND_FLATNESS = 0.75f;
constexpr int SPOT_ATTEMPTS = 8;
constexpr Color CALM_FLASH_COLOR{0.95f, 0.95f, 0.95f, 1};
constexpr const char* REVEAL_KEYWORD = "_QUELL_REVEAL";

Vec3 RandomHeading() {
    return FromYaw(Random::Shared().Range(0.0f, 360.0f)) * FORWARD;
}

} // namespace

void SummonedSwords::SwordType::Describe(Fields& fields) {
    fields.Required("prefab", Prefab)("weight", Weight);
}

void SummonedSwords::Describe(Fields& fields) {
    fields("types", m_types)("flashPrefab", m_flashPrefab)("swordsPerSummon", m_swordsPerSummon);
    fields("summonRadius", m_summonRadius)("minSpacing", m_minSpacing)("maxTilt", m_maxTilt)("groundMask",
                                                                                             m_groundMask);
    fields("summonInterval", m_summonInterval)("lifetime", m_lifetime)("sinkDuration", m_sinkDuration);
    fields("traceDuration", m_traceDuration)("summonDrop", m_summonDrop)("dropDuration", m_dropDuration);
    fields("fadeDuration", m_fadeDuration)("flashColor", m_flashColor);
    fields("maxSummoned", m_maxSummoned)("maxSummonsPerSecond", m_maxSummonsPerSecond);
}

void SummonedSwords::Init(SceneObject& root) {
    m_summonRoot = &root;
    m_summonBudget = m_maxSummonsPerSecond;
    if (!m_flashPrefab) return;
    // Emit picks an emitter by its place in this list, so the prefab must hold them in the order
    // of Flash: flare, sparks, ring.
    for (ParticleEmitter* emitter :
         m_flashPrefab.Instantiate(&root).GetAllInChildren<ParticleEmitter>(Inactive::Include)) {
        m_flashSystems.push_back(emitter);
    }
}

void SummonedSwords::Summon(Vec3 point, std::vector<Vec3> taken) {
    // Sinking swords still block their spot, as they are in the ground until released.
    for (const Summoned& sword : m_summoned) {
        if (sword.State != SummonState::FREE) taken.push_back(sword.Ground);
    }

    const int wanted = Random::Shared().Range(m_swordsPerSummon[0], m_swordsPerSummon[1] + 1);
    int planted = 0;
    // With 5 wanted and a budget of 3.7 there are three tries. A try that finds no spot is lost
    // but costs no budget, because only planted swords are subtracted at the end.
    for (int left = std::min(wanted, FloorToInt(m_summonBudget)); left > 0; --left) {
        const auto spot = FindSpot(point, taken);
        if (!spot) continue;
        const auto type = PickType();
        if (!type) break;
        MakeRoom();
        Summoned* sword = TakeFromPool(*type);
        if (!sword) break;
        // The swords of one call start one after another, by default at 0, 0.09 and 0.18 seconds.
        // Update leaves each hidden until its time comes.
        Plant(*sword, *spot, Clock::Time() + m_summonInterval * planted++);
        taken.push_back(*spot);
    }
    m_summonBudget -= planted;
}

// Each attempt casts a ray from MAX_STEP above the given height to as far below it. Spacing is
// measured on the horizontal plane, so a sword on a step above or below blocks a spot too. Gives
// nothing when all attempts fail.
std::optional<Vec3> SummonedSwords::FindSpot(Vec3 around, std::span<const Vec3> taken) const {
    for (int attempt = 0; attempt < SPOT_ATTEMPTS; ++attempt) {
        const Vec3 above = around + RandomHeading() * m_summonRadius.Draw(Random::Shared()) + UP * MAX_STEP;
        const auto hit = Physics::Raycast(above, -UP, 2 * MAX_STEP, {.layers = m_groundMask});
        if (!hit || hit->normal.y < MIN_GROUND_FLATNESS) continue;
        const auto isNear = [&](Vec3 other) { return glm::length(Horizontal(other - hit->point)) < m_minSpacing; };
        if (std::ranges::none_of(taken, isNear)) return hit->point;
    }
    return std::nullopt;
}

std::optional<size_t> SummonedSwords::PickType() const {
    float total = 0;
    for (const SwordType& type : m_types) total += std::max(0.0f, type.Weight);

    std::optional<size_t> picked;
    // With weights 25 and 75, a draw of 0.6 leaves 60, then 35 after the first and -40 after the
    // second, which is picked. Since picked is set before the test, rounding cannot leave the draw
    // without a type while one has a positive weight.
    float left = Random::Shared().Value() * total;
    for (size_t i = 0; i < m_types.size(); ++i) {
        if (m_types[i].Weight <= 0) continue;
        picked = i;
        left -= m_types[i].Weight;
        if (left <= 0) break;
    }
    return picked;
}

void SummonedSwords::MakeRoom() {
    Summoned* oldest = nullptr;
    int alive = 0;
    for (Summoned& sword : m_summoned) {
        if (sword.State != SummonState::ALIVE) continue;
        ++alive;
        if (!oldest || sword.StartTime < oldest->StartTime) oldest = &sword;
    }
    // The oldest is only sent sinking, so its object is not free yet and the newcomer needs
    // another.
    if (oldest && alive >= m_maxSummoned) StartSinking(*oldest, FAST_SINK_DURATION);
}

// The returned pointer holds until the next new sword, since growing the vector may move its
// elements.
SummonedSwords::Summoned* SummonedSwords::TakeFromPool(size_t type) {
    for (Summoned& sword : m_summoned) {
        if (sword.State == SummonState::FREE && sword.Type == type) return &sword;
    }
    // Twice the limit leaves room for swords that still sink while their successors stand.
    if (std::ssize(m_summoned) >= 2 * m_maxSummoned) return nullptr;

    Summoned& sword = m_summoned.emplace_back();
    sword.Type = type;
    sword.Object = &m_types[type].Prefab.InstantiateInactive(m_summonRoot.Get());
    for (Renderer* renderer : sword.Object->GetAllInChildren<Renderer>(Inactive::Include)) {
        // Each sword needs its own copies, or its flash and reveal would show on every sword that
        // shares the material.
        std::vector<MaterialPtr> copies;
        for (const MaterialPtr& shared : renderer->Materials()) copies.push_back(shared->Copy(shared->name));
        sword.Materials.insert(sword.Materials.end(), copies.begin(), copies.end());
        renderer->SetMaterials(std::move(copies));
        renderer->SetShadows(ShadowMode::Off);
    }
    return &sword;
}

void SummonedSwords::Plant(Summoned& sword, Vec3 ground, double startTime) const {
    const Quat lean = AngleAxis(Random::Shared().Range(0.0f, m_maxTilt), RandomHeading());
    sword.Object->SetPose(ground, lean * LookRotation(RandomHeading()));
    sword.Ground = ground;
    sword.Height = 0.3f;
    // The bounds are in world space, so they are read after the pose is set. The tilt is thereby
    // included in the height.
    for (const MeshRenderer* mesh : sword.Object->GetAllInChildren<MeshRenderer>(Inactive::Include)) {
        sword.Height = std::max(sword.Height, mesh->WorldBounds().max.y - ground.y);
    }

    sword.State = SummonState::ALIVE;
    sword.StartTime = startTime;
    sword.SinkTime = startTime + m_lifetime.Draw(Random::Shared());
    sword.Landed = sword.Settled = false;
}

// SinkTime changes its meaning here, from the planned end of the sword's life to the moment it
// starts to go down. That moment is never before landing: a sword started at 100 with the default
// times lands at 100.24, and sinks from then at the earliest.
void SummonedSwords::StartSinking(Summoned& sword, float duration) const {
    sword.State = SummonState::SINKING;
    sword.SinkTime = std::max(Clock::Time(), sword.StartTime + LandTime());
    sword.SinkDuration = duration;
}

void SummonedSwords::Release(Summoned& sword) {
    sword.State = SummonState::FREE;
    if (sword.Object) sword.Object->SetActive(false);
}

// Swords that are already sinking keep their own pace.
void SummonedSwords::SinkAll() {
    for (Summoned& sword : m_summoned) {
        if (sword.State == SummonState::ALIVE) StartSinking(sword, m_sinkDuration);
    }
}

void SummonedSwords::Clear() {
    for (Summoned& sword : m_summoned) Release(sword);
}

void SummonedSwords::Update() {
    const double now = Clock::Time();
    const auto elapsed = static_cast<float>(now - std::exchange(m_lastSummonUpdate, now));
    // At 10 per second, half a second brings back 5. The cap also absorbs the first update, whose
    // elapsed time counts from zero, and long spells without updates.
    m_summonBudget = std::min(m_maxSummonsPerSecond, m_summonBudget + elapsed * m_maxSummonsPerSecond);

    for (Summoned& sword : m_summoned) {
        if (sword.State == SummonState::FREE || now < sword.StartTime) continue;
        if (sword.State == SummonState::ALIVE && now >= sword.SinkTime) StartSinking(sword, m_sinkDuration);

        const bool isSinking = sword.State == SummonState::SINKING;
        // A settled sword is left alone below until it sinks, as nothing about it changes.
        if (isSinking && now > sword.SinkTime + sword.SinkDuration) {
            Release(sword);
        } else if (isSinking || !sword.Settled) {
            UpdateSword(sword, static_cast<float>(now - sword.StartTime), ComfortSettings::ReduceFlashing());
        }
    }
}

void SummonedSwords::UpdateSword(Summoned& sword, float age, bool reduce) {
    if (!sword.Object->IsActiveSelf()) {
        sword.Object->SetActive(true);
        if (!reduce) Emit(FLASH_FLARE, sword.Ground + UP * (0.55f * sword.Height + m_summonDrop), 1);
    }
    // Landed is set before the setting is looked at, so turning reduced flashing off later does
    // not set off the sparks of a sword long in the ground.
    if (age >= LandTime() && !std::exchange(sword.Landed, true) && !reduce) {
        Emit(FLASH_SPARKS, sword.Ground + UP * 0.05f, 10);
        Emit(FLASH_RING, sword.Ground + UP * 0.03f, 1);
    }

    const float dropped = InverseLerp(m_traceDuration, LandTime(), age);
    // The drop gathers speed: by default, 0.20 seconds in, half the drop time has passed but three
    // quarters of the height remain, about 0.34.
    const float hover = (1 - dropped * dropped) * m_summonDrop;
    const auto sinkingFor = static_cast<float>(Clock::Time() - sword.SinkTime);
    const float sunk = sword.State == SummonState::SINKING ? InverseLerp(0, sword.SinkDuration, sinkingFor) : 0;
    // The extra 0.15 takes the top below the ground by the end.
    sword.Object->SetPosition(sword.Ground + UP * (hover - (sword.Height + 0.15f) * sunk * sunk));
    UpdateLook(sword, age, hover, reduce);
}

void SummonedSwords::UpdateLook(Summoned& sword, float age, float hover, bool reduce) const {
    // By default the flash fades over 0.9 seconds from landing, or 1.44 with reduced flashing.
    const float flash = SmoothStep(1, 0, (age - LandTime()) / (m_fadeDuration * (reduce ? 1.6f : 1)));
    // The line below which nothing shows yet sweeps down the sword.
    const float revealHeight = sword.Ground.y + hover + SmoothStep(sword.Height, 0, age / m_traceDuration) - 0.05f;
    for (const MaterialPtr& material : sword.Materials) {
        material->SetFloat("_Flash", flash);
        material->SetColor("_FlashColor", reduce ? CALM_FLASH_COLOR : m_flashColor);
        material->SetFloat("_RevealY", revealHeight);
        material->SetFloat(REVEAL_KEYWORD, age < m_traceDuration ? 1 : 0);
    }
    // Lets Update skip the sword once its flash has gone; by then it has long landed and is fully
    // revealed.
    sword.Settled = flash <= 0;
}

void SummonedSwords::Emit(Flash flash, Vec3 position, int count) const {
    if (flash < m_flashSystems.size()) m_flashSystems[flash]->EmitAt(position, count);
}

} // namespace pimlet
