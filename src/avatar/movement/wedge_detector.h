// Notices a character that is falling and yet gets nowhere, as between two steep roofs.
#pragma once

#include <optional>

#include "engine/base/math.h"

namespace pimlet {

class WedgeDetector {
public:
    float StuckDelay = 1;
    float StuckMoveThreshold = 0.3f;

    // For each step of a fall. True in the one step in which the character comes to count as wedged.
    bool Track(Vec3 position, float deltaTime) {
        if (!m_stuckReferencePosition ||
            DistanceSq(position, *m_stuckReferencePosition) > StuckMoveThreshold * StuckMoveThreshold) {
            m_stuckReferencePosition = position;
            m_stuckTime = 0;
            return false;
        }
        m_stuckTime += deltaTime;
        return m_stuckTime >= StuckDelay && !std::exchange(m_isWedged, true);
    }

    void Clear() {
        m_stuckReferencePosition.reset();
        m_isWedged = false;
    }

    bool IsWedged() const { return m_isWedged; }

private:
    std::optional<Vec3> m_stuckReferencePosition;
    float m_stuckTime = 0;
    bool m_isWedged = false;
};

} // namespace pimlet
