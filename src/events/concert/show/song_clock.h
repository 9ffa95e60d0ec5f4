// The show's time in a song. Readings of the sound's timeline come in steps, so it runs by itself and leans on them.
#pragma once

#include "engine/base/math.h"

namespace pimlet {

class SongClock {
public:
    // Further off than this, it jumps.
    static constexpr float MAX_GLIDE = 0.25f;

    float Time() const { return m_songTime; }

    void Start(float reading, double realTime) {
        m_songTime = m_lastReading = reading;
        m_lastReadingTime = realTime;
    }

    // A reading that has not moved says nothing new.
    void Read(float reading, double realTime) {
        if (Approximately(reading, m_lastReading)) return;
        m_lastReading = reading;
        m_lastReadingTime = realTime;
    }

    void Advance(float deltaTime, double realTime, float audioLatency) {
        m_songTime += deltaTime;
        const float target = m_lastReading + static_cast<float>(realTime - m_lastReadingTime) + audioLatency;
        m_songTime = std::abs(target - m_songTime) > MAX_GLIDE ? target : Lerp(m_songTime, target, 4 * deltaTime);
    }

private:
    float m_songTime = 0;
    float m_lastReading = 0;
    double m_lastReadingTime = 0;
};

} // namespace pimlet
