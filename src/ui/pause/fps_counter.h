// The frame rate, now and as the mean of the last 1024 frames.
#pragma once

#include <array>

#include "core/singleton.h"

namespace pimlet {

class FPSCounter : public Singleton<FPSCounter> {
public:
    static constexpr int16_t FPS_SAMPLES_CAPACITY = 1024;
    static constexpr int16_t DEFAULT_FPS_FILL = 60;

    FPSCounter() { m_fpsSamples.fill(DEFAULT_FPS_FILL); }

    int16_t CurrentFPS() const { return m_fpsSamples[m_indexSample]; }
    int16_t AverageFPS() const { return static_cast<int16_t>(m_fpsSum / FPS_SAMPLES_CAPACITY); }

private:
    void OnUpdate() override;

    std::array<int16_t, FPS_SAMPLES_CAPACITY> m_fpsSamples;
    size_t m_indexSample = 0;
    int32_t m_fpsSum = FPS_SAMPLES_CAPACITY * DEFAULT_FPS_FILL;
};

} // namespace pimlet
