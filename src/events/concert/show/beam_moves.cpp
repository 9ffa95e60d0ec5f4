/*
 * Turns a move and a moment into an aim for one fixture. AimFixture builds a Choreography for a
 * single call and asks it for a direction first; when there is none, it takes a point. Both are
 * worked out in stage coordinates and converted to the world's just before they reach the fixture.
 * Nothing is kept between calls: the same fixture, stage, beat, seed and focus give the same aim.
 */
#include "events/concert/show/beam_moves.h"

#include "events/concert/song/concert_random.h"
#include "events/concert/song/floor_division.h"

namespace pimlet {
namespace {

using enum GroupLook::Move;
using std::cos;
using std::sin;

constexpr float DROP_RING_RADIUS = 3;
constexpr float STAGE_EDGE = 11;

// From 0 to 1 and back.
float Swell(float angle) {
    return 0.5f + 0.5f * sin(angle);
}

// One fixture at one moment. Orders run against x, so a negative factor sends each light to its own side.
class Choreography {
public:
    Choreography(const ConcertFixture& fixture, const MoveContext& context)
        : m_fixture(fixture),
          m_context(context),
          m_stage(context.stage),
          m_order(fixture.Order),
          m_turn(context.motionBeat * TAU),
          m_floor(m_stage.floorHeight) {}

    // For the moves that point at the sky, as a direction on the stage.
    std::optional<Vec3> Direction(GroupLook::Move move) const {
        // This move applies to every group, so it comes before the group test. The directions here
        // are not of unit length; y stays 1 and x and z set the tilt.
        if (move == SKY) {
            return Vec3{0.45f * sin(m_turn / 16 + 1.3f * m_order) - 0.35f * m_order, 1,
                        0.35f + 0.25f * cos(m_turn / 12 + m_order)};
        }
        // Fixtures outside the sky group get no direction for the remaining moves, which sends
        // AimFixture on to Point. So does a sky fixture whose move is not listed below.
        if (m_fixture.Group() != ConcertFixtureGroup::SKY) return std::nullopt;
        switch (move) {
            case PARK: return Vec3{-0.2f * m_order, 1, 0.15f};
            case SWEEP: return Vec3{0.7f * sin(SweepAngle()), 1, 0.3f};
            case CIRCLE: return Vec3{0.45f * cos(CircleAngle()), 1, 0.3f + 0.4f * sin(CircleAngle())};
            case FAN: return Vec3{-0.65f * m_order * FanWidth(), 1, 0.25f};
            case CROSSFIRE: return Vec3{(IsCrossed() ? -0.55f : 0.35f) * Side(), 1, 0.25f};
            default: return std::nullopt;
        }
    }

    // For all others, as a point on the stage.
    Vec3 Point(GroupLook::Move move) const {
        switch (move) {
            case PARK: return Park();
            // m_turn grows by TAU each beat, so a sweep from side to side and back takes 16 beats.
            // The depth, at half the angle, takes 32 and runs from 2 to 6.
            case SWEEP: return {8.5f * sin(SweepAngle()), m_floor, 4 + 2 * cos(SweepAngle() / 2)};
            // The beams meet at x 0, z 9, and part to x -9 times the order, z 3, in a cycle of 8
            // beats.
            case MIRROR: return {-9 * m_order * Swell(m_turn / 8), m_floor, 3 + 6 * (1 - Swell(m_turn / 8))};
            case CIRCLE: return {4.5f * cos(CircleAngle()), m_floor, 1 + 3.5f * sin(CircleAngle())};
            case FIGURE8: return FigureEight();
            case FAN: return {-26 * m_order * FanWidth(), 3 + 5 * Swell(m_turn / 16), 45};
            case CROSSFIRE: return {(IsCrossed() ? -8 : 8) * Side(), 0, 13};
            case CROWD: return Crowd();
            case BALLYHOO: return Ballyhoo();
            // The order shifts the phase, so the lights reach their farthest point, z 26, one
            // after another.
            case WAVE: return {-6 * m_order, 0, 12 + 14 * Swell(m_turn / 4 - 2 * m_order)};
            default: return m_stage.StageLocal(m_context.focus);
        }
    }

private:
    Vec3 Origin() const { return m_stage.StageLocal(m_fixture.Origin()); }
    float SweepAngle() const { return m_turn / 16 + 0.6f * m_order; }
    // Lights whose orders differ by 1 stand opposite each other on the circle.
    float CircleAngle() const { return m_turn / 8 + PI * m_order; }
    // Runs from 0.2 to 1, so a fan narrows but never closes or turns inside out.
    float FanWidth() const { return 0.6f + 0.4f * sin(m_turn / 8); }
    int TwoBeatStep() const { return FloorToInt(m_context.motionBeat / 2); }
    bool IsCrossed() const { return FloorMod(TwoBeatStep(), 2) == 0; }

    int Side() const {
        const float x = Origin().x;
        // Within half a unit of the middle the position gives no clear side, so such fixtures
        // alternate by index.
        const bool isRight = std::abs(x) > 0.5f ? x > 0 : m_fixture.Index % 2 == 0;
        return isRight ? 1 : -1;
    }

    Vec3 Park() const {
        const float beat = m_context.motionBeat;
        // Rests a little inward of the fixture, at 55% of its x. The drift added below takes the
        // beat as radians, not as turns, so one round takes about 25 beats across and 31 in depth.
        const Vec3 below{0.55f * Origin().x, m_floor, std::clamp(Origin().z, -6.0f, 7.0f)};
        return below + Vec3{0.8f * sin(0.25f * beat + 2 * m_order), 0, 0.6f * cos(0.2f * beat + m_order)};
    }

    Vec3 FigureEight() const {
        const float angle = m_turn / 16 + 0.8f * m_order;
        // Doubling the angle for z makes the path cross itself at x 0, z 2.5.
        return {7 * sin(angle), m_floor, 2.5f + 4 * sin(2 * angle)};
    }

    Vec3 Crowd() const {
        const float depth = 0.35f * m_stage.crowdZoneSize.z * sin(m_turn / 16 + 1.5f * m_order);
        return {3 * sin(m_turn / 8 + 2 * m_order) - 10 * m_order, 0, m_stage.crowdZoneCenter.z + depth};
    }

    Vec3 Ballyhoo() const {
        // Numbers the lights across groups: index 3 of the group with value 2 is 35. The numbers
        // stay distinct while each index is below 16.
        const int light = m_fixture.Index + 16 * static_cast<int>(m_fixture.Group());
        // The step changes every two beats, so a beam holds its spot that long and then jumps. The
        // z below hashes this hash again, so that it does not follow x.
        const uint32_t hash = ConcertRandom::Hash(m_context.seed, TwoBeatStep(), light);
        const float z = -3 + (m_stage.crowdZoneCenter.z + 9) * ConcertRandom::Value(ConcertRandom::Hash(hash, 7));
        // Beyond the stage edge the target lies at height 0 instead of on the raised floor.
        return {-12 + 24 * ConcertRandom::Value(hash), z > STAGE_EDGE ? 0 : m_floor, z};
    }

    const ConcertFixture& m_fixture;
    const MoveContext& m_context;
    // m_floor is initialised through this member, so this one must stay declared before it.
    const StageLayout& m_stage;
    float m_order;
    float m_turn; // a whole one each beat
    float m_floor;
};

} // namespace

void AimFixture(ConcertFixture& fixture, GroupLook::Move move, const MoveContext& context) {
    const Choreography choreography(fixture, context);
    if (const auto direction = choreography.Direction(move)) {
        fixture.AimDirection(context.stage.StageDirection(*direction));
    } else {
        fixture.AimAt(context.stage.StageWorld(choreography.Point(move)));
    }
}

Vec3 GetDropTarget(const ConcertFixture& fixture, const MoveContext& context) {
    // Yaw on the ring, in degrees: order 0.5 gives -35, but 215 in the back group and -55 in the
    // arc.
    float degrees = -70 * fixture.Order;
    if (fixture.Group() == ConcertFixtureGroup::BACK) degrees = 180 + 70 * fixture.Order;
    if (fixture.Group() == ConcertFixtureGroup::ARC) degrees = -110 * fixture.Order;
    return context.focus + context.stage.StageDirection(FromYaw(degrees) * FORWARD * DROP_RING_RADIUS);
}

int GetFollowedDancer(int index, int groupSize, int followers) {
    for (int dancer = 0; dancer < followers; ++dancer) {
        // Picks the middle of each dancer's share: 9 fixtures and 3 followers give indices 1, 4
        // and 7. If two dancers round to one fixture, the lower one gets it. With no followers the
        // loop does not run, so nothing is divided by zero.
        if (RoundToInt((dancer + 0.5) * groupSize / followers - 0.5) == index) return dancer;
    }
    return -1;
}

} // namespace pimlet
