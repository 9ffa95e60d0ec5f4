/*
 * Turns recorded frame times into a CSV table or a short text summary. The summary gathers total,
 * CPU and GPU times in separate lists, sorts them, and derives the averages, percentiles and frame
 * rates from those. CPU and GPU times may be missing from a sample, so their lists can be shorter
 * than the list of totals.
 */
#include "chat/devtools/frame_samples.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace pimlet {
namespace {

std::string Cell(std::optional<float> milliseconds) {
    // An empty cell keeps a missing time apart from a measured zero.
    return milliseconds ? fmt::format("{:.3f}", *milliseconds) : "";
}

double Mean(const std::vector<float>& values) {
    // The 0.0 makes the sum a double; a plain 0 would cut it to an int at each step.
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

double Percentile(const std::vector<float>& ascending, double percent) {
    if (ascending.empty()) return 0;
    // The values must be sorted. For 10, 20, 30, 40 and 50, the 95th percentile has rank 3.8,
    // which lies 0.8 of the way from 40 to 50 and gives 48.
    const double rank = percent / 100 * (ascending.size() - 1);
    return std::lerp(ascending[std::floor(rank)], ascending[std::ceil(rank)], rank - std::floor(rank));
}

std::string StatisticsLine(std::string_view name, const std::vector<float>& ascending) {
    if (ascending.empty()) {
        return fmt::format("  {}: (no data — enable Frame Timing Stats / GPU timers unavailable on web)\n", name);
    }
    return fmt::format("  {}: avg {:.2f}  med {:.2f}  p95 {:.2f}  p99 {:.2f}  min {:.2f}  max {:.2f}\n", name,
                       Mean(ascending), Percentile(ascending, 50), Percentile(ascending, 95), Percentile(ascending, 99),
                       ascending.front(), ascending.back());
}

} // namespace

std::string FormatFrameCsv(std::span<const FrameSample> samples, std::string_view apiLabel) {
    std::string csv = "api,bot_count,t_seconds,total_ms,cpu_ms,gpu_ms\n";
    for (const FrameSample& sample : samples) {
        csv += fmt::format("{},{},{:.4f},{:.3f},{},{}\n", apiLabel, sample.BotCount, sample.TimeSinceStart,
                           sample.TotalMs, Cell(sample.CpuMs), Cell(sample.GpuMs));
    }
    return csv;
}

std::string SummariseFrames(std::span<const FrameSample> samples, std::string_view apiLabel, int botCount) {
    std::vector<float> totals, cpu, gpu;
    for (const FrameSample& sample : samples) {
        totals.push_back(sample.TotalMs);
        if (sample.CpuMs) cpu.push_back(*sample.CpuMs);
        // An empty optional compares as less than any number, so this drops missing times as well
        // as zeros.
        if (sample.GpuMs > 0) gpu.push_back(*sample.GpuMs);
    }
    for (std::vector<float>* values : {&totals, &cpu, &gpu}) std::ranges::sort(*values);

    // Frame rates are 1000 divided by a time in milliseconds, so the 1% low comes from the slow
    // end: a 99th percentile of 20 ms gives 50.
    return fmt::format("[FrameTimeRecorder] SUMMARY  api={}  bots={}  samples={}\n", apiLabel, botCount,
                       samples.size()) +
           StatisticsLine("total_ms", totals) + StatisticsLine("cpu_ms  ", cpu) + StatisticsLine("gpu_ms  ", gpu) +
           fmt::format("  fps: avg~{:.1f}  median~{:.1f}  1%low~{:.1f}\n", 1000 / Mean(totals),
                       1000 / Percentile(totals, 50), 1000 / Percentile(totals, 99));
}

} // namespace pimlet
