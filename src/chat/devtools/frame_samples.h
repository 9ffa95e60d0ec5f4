// A recording of frame times, and the two reports that are made of it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pimlet {

struct FrameSample {
    float TimeSinceStart = 0;
    float TotalMs = 0;
    std::optional<float> CpuMs, GpuMs;
    int BotCount = 0;
};

std::string FormatFrameCsv(std::span<const FrameSample> samples, std::string_view apiLabel);
std::string SummariseFrames(std::span<const FrameSample> samples, std::string_view apiLabel, int botCount);

} // namespace pimlet
