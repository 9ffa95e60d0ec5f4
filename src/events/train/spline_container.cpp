/*
 * Flattens the splines into one list of points with running distances, and looks places up by
 * distance, so that equal steps in place cover equal lengths however the knots are spaced. Path
 * builds the list on first use and SetSplines empties it. Points are kept in the object's own
 * space and turned into world space on each query, so moving the object needs no rebuild.
 */
#include "events/train/spline_container.h"

#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr int SAMPLES_PER_CURVE = 32;

// From b to c, leaving each in the direction that its neighbours give.
Vec3 CatmullRom(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t) {
    return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
}

} // namespace

float SplineData::Evaluate(float place) const {
    if (keys.empty()) return 0;
    // The keys must be in ascending order of x. Before the first key and after the last their
    // values hold; between (0, 2) and (0.5, 4), a place of 0.25 gives 3.
    const auto after = std::ranges::find_if(keys, [&](Vec2 key) { return key.x > place; });
    if (after == keys.begin()) return after->y;
    const Vec2 before = *std::prev(after);
    return after == keys.end() ? before.y : Lerp(before.y, after->y, InverseLerp(before.x, after->x, place));
}

void Spline::Describe(Fields& fields) {
    fields.Required("knots", knots)("closed", closed)("floatData", floatData);
}

void SplineContainer::Describe(Fields& fields) {
    fields("splines", m_splines);
}

void SplineContainer::SetSplines(std::vector<Spline> splines) {
    m_splines = std::move(splines);
    // Must come before the signal, as listeners may ask for the new length at once.
    m_path.clear();
    Changed();
}

std::optional<SplineData> SplineContainer::FindFloatData(const std::string& name) const {
    // Only the first spline's data is searched, even when there are several.
    if (m_splines.empty() || !m_splines.front().floatData.contains(name)) return std::nullopt;
    return SplineData{m_splines.front().floatData.at(name)};
}

const std::vector<SplineContainer::Sample>& SplineContainer::Path() const {
    if (m_path.empty()) {
        for (const Spline& spline : m_splines) AppendToPath(spline);
    }
    return m_path;
}

void SplineContainer::AppendToPath(const Spline& spline) const {
    const int count = static_cast<int>(spline.knots.size());
    if (count < 2) return;
    const auto knot = [&](int i) {
        // A closed spline takes its neighbours from round the loop: with 3 knots, -1 is knot 2 and
        // 4 is knot 1. An open one repeats its end knots.
        return spline.knots[spline.closed ? (i + count) % count : std::clamp(i, 0, count - 1)];
    };

    // The gap from the spline before counts for no distance.
    m_path.push_back({knot(0), m_path.empty() ? 0 : m_path.back().distance});
    // A closed spline has one curve more, from the last knot back to the first.
    for (int i = 0; i < (spline.closed ? count : count - 1); ++i) {
        for (int step = 1; step <= SAMPLES_PER_CURVE; ++step) {
            const Vec3 position =
                CatmullRom(knot(i - 1), knot(i), knot(i + 1), knot(i + 2), float(step) / SAMPLES_PER_CURVE);
            m_path.push_back({position, m_path.back().distance + glm::distance(position, m_path.back().position)});
        }
    }
}

size_t SplineContainer::SampleAfter(float distance) const {
    const auto after = std::ranges::upper_bound(Path(), distance, {}, &Sample::distance);
    // Kept between 1 and the last index so that there is a sample on either side, even at the very
    // end. This needs at least two samples, hence the callers' check for an empty track.
    return std::clamp<size_t>(after - m_path.begin(), 1, m_path.size() - 1);
}

Vec3 SplineContainer::PositionAt(float place) const {
    if (IsEmpty()) return Object().Position();
    const float distance = place * m_path.back().distance;
    const size_t after = SampleAfter(distance);
    const Sample &from = m_path[after - 1], &to = m_path[after];
    return Object().ToWorldPoint(Lerp(from.position, to.position, InverseLerp(from.distance, to.distance, distance)));
}

Vec3 SplineContainer::TangentAt(float place) const {
    if (IsEmpty()) return {};
    const size_t after = SampleAfter(place * m_path.back().distance);
    // The direction is that of the straight piece between two samples, so it changes in small
    // steps along a curve.
    return Object().ToWorldDirection(Normalized(m_path[after].position - m_path[after - 1].position));
}

} // namespace pimlet
