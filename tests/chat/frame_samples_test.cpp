/*
 * Checks the CSV and the summary made from frame samples, some of whose timings are absent.
 */
#include "chat/devtools/frame_samples.h"

#include <gmock/gmock.h>

namespace pimlet {
namespace {

using namespace testing;

TEST(FrameSamples, ReportsLeaveOutWhatWasNotMeasured) {
    const FrameSample samples[] = {{0.5f, 40, {}, 0.0f, 7}, {1, 10, 2.5f, {}, 7}, {1.5f, 30}, {2, 20}};
    EXPECT_EQ(FormatFrameCsv(std::span(samples).first(2), "gl"),
              "api,bot_count,t_seconds,total_ms,cpu_ms,gpu_ms\ngl,7,0.5000,40.000,,0.000\ngl,7,1.0000,10.000,2.500,\n");
    // Percentiles interpolate between the sorted totals 10, 20, 30, 40: p95 lies at 0.95 * 3 =
    // 2.85, so 30 + 8.5. The single gpu time of 0 counts as no data here, though the CSV prints
    // it.
    EXPECT_THAT(SummariseFrames(samples, "gl", 7),
                AllOf(HasSubstr("  total_ms: avg 25.00  med 25.00  p95 38.50  p99 39.70  min 10.00  max 40.00\n"),
                      HasSubstr("  cpu_ms  : avg 2.50"), HasSubstr("  gpu_ms  : (no data"),
                      EndsWith("  fps: avg~40.0  median~40.0  1%low~25.2\n")));
}

} // namespace
} // namespace pimlet
