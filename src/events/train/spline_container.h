// A track: smooth curves through knots in the object's space, which follow one another as one path. A place on it is a
// share of its whole length.
#pragma once

#include <map>

#include "engine/scene/component.h"

namespace pimlet {

// A value that varies along a track, as [place, value] keys in rising order, joined by straight lines.
struct SplineData {
    std::vector<Vec2> keys;

    float Evaluate(float place) const;
};

struct Spline {
    std::vector<Vec3> knots;
    bool closed = false;
    std::map<std::string, std::vector<Vec2>> floatData;

    void Describe(Fields& fields);
};

class SplineContainer : public Component {
public:
    void Describe(Fields& fields) override;

    void SetSplines(std::vector<Spline> splines);
    bool IsEmpty() const { return Path().empty(); }
    // Of the first spline.
    std::optional<SplineData> FindFloatData(const std::string& name) const;

    // These three are in the world. The tangent is zero where the path has no length.
    float Length() const { return IsEmpty() ? 0 : Path().back().distance * Object().WorldScale().x; }
    Vec3 PositionAt(float place) const;
    Vec3 TangentAt(float place) const;

    Signal<> Changed;

private:
    struct Sample {
        Vec3 position;
        float distance; // from the start
    };

    const std::vector<Sample>& Path() const;
    void AppendToPath(const Spline& spline) const;
    size_t SampleAfter(float distance) const;

    std::vector<Spline> m_splines;
    mutable std::vector<Sample> m_path;
};

} // namespace pimlet
