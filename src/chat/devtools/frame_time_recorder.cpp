/*
 * Each update takes the latest frame's cost, feeds it to the readout's averages and, while a
 * recording is past its warm-up, appends it to the samples. The toggle key or a full duration ends
 * the recording, which logs a summary and writes the CSV. The samples outlive the stop, so the
 * dump key can write them again until the next start clears them.
 */
#include "chat/devtools/frame_time_recorder.h"

#include <fstream>

#include "chat/devtools/frame_timing.h"
#include "chat/devtools/perf_bot_spawner.h"
#include "engine/base/application.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/content/object_template.h"
#include "engine/input/input.h"

namespace pimlet {
namespace {

// A name that yields no input element falls back to Key::None.
bool IsPressed(std::string_view keyName) {
    return Input::Pressed(InputElement::Named(keyName).value_or(Key::None));
}

std::string Milliseconds(std::optional<float> value, const char* unavailable) {
    return value ? fmt::format("{:.2f}", *value) : unavailable;
}

} // namespace

void FrameTimeRecorder::Average::Add(std::optional<float> value) {
    if (!value) return;
    sum += *value;
    ++count;
}

// Resets the average before dividing, so each result covers only the values since the last call.
// After 10 and 20 it gives 15; asked again at once, it gives nothing instead of dividing by zero.
std::optional<float> FrameTimeRecorder::Average::Take() {
    const Average taken = std::exchange(*this, {});
    return taken.count > 0 ? std::optional(taken.sum / taken.count) : std::nullopt;
}

void FrameTimeRecorder::Describe(Fields& fields) {
    fields("warmupSeconds", m_warmupSeconds)("autoDurationSeconds", m_autoDurationSeconds)("apiLabel", m_apiLabel);
    fields("maxSamples", m_maxSamples)("toggleKey", m_toggleKey)("dumpKey", m_dumpKey);
    fields("showHud", m_showHud)("hudRefreshInterval", m_hudRefreshInterval);
}

void FrameTimeRecorder::StartRecording() {
    m_samples.clear();
    m_isRecording = true;
    m_warmupEndTime = Clock::UnscaledTime() + m_warmupSeconds;
    Log::Info("[FrameTimeRecorder] Recording started (api={}, warmup={}s, duration={}).", m_apiLabel, m_warmupSeconds,
              m_autoDurationSeconds > 0 ? fmt::format("{}s", m_autoDurationSeconds) : "manual");
}

void FrameTimeRecorder::StopRecording() {
    m_isRecording = false;
    Log::Info("[FrameTimeRecorder] Recording stopped. {} samples.", m_samples.size());
    // A recording stopped during its warm-up has no samples, and so leaves no file.
    if (m_samples.empty()) return;
    Log::Info("{}", SummariseFrames(m_samples, m_apiLabel, PerfBotSpawner::ActiveBotCount()));
    WriteCsv();
}

void FrameTimeRecorder::OnStart() {
    if (m_showHud) m_readout = ObjectTemplate::Named("FrameTimeReadout").Instantiate(&Object()).GetInChildren<Label>();
}

void FrameTimeRecorder::OnUpdate() {
    const FrameTiming timing = FrameTiming::Latest();
    // The time stays 0 here, because only Record knows it.
    const FrameSample sample{0, Clock::UnscaledDeltaTime() * 1000, timing.cpuMs, timing.gpuMs,
                             PerfBotSpawner::ActiveBotCount()};
    if (m_readout) UpdateReadout(sample);

    // The keys come before the recording step, so the frame that stops a recording is not in it.
    if (IsPressed(m_toggleKey)) m_isRecording ? StopRecording() : StartRecording();
    if (IsPressed(m_dumpKey) && !m_samples.empty()) WriteCsv();
    if (m_isRecording && Clock::UnscaledTime() >= m_warmupEndTime) Record(sample);
}

void FrameTimeRecorder::Record(FrameSample sample) {
    sample.TimeSinceStart = static_cast<float>(Clock::UnscaledTime() - m_warmupEndTime);
    // A full list drops further samples but does not end the recording.
    if (std::ssize(m_samples) < m_maxSamples) m_samples.push_back(sample);
    // The duration counts from the end of the warm-up: with 3 and 60 seconds, the stop comes about
    // 63 seconds after the start.
    if (m_autoDurationSeconds > 0 && sample.TimeSinceStart >= m_autoDurationSeconds) StopRecording();
}

void FrameTimeRecorder::UpdateReadout(const FrameSample& sample) {
    m_accTotal.Add(sample.TotalMs);
    m_accCpu.Add(sample.CpuMs);
    // An empty optional compares as less than 0, so this skips a missing time as well as a zero
    // one.
    if (sample.GpuMs > 0) m_accGpu.Add(sample.GpuMs);
    m_hudTimer += Clock::UnscaledDeltaTime();
    if (m_hudTimer < m_hudRefreshInterval) return;

    m_hudTimer = 0;
    // Never empty, since this same call added a total above.
    const float total = *m_accTotal.Take();
    const std::string state = m_isRecording
                                  ? fmt::format("<color=#ff5555>● REC</color> {} samples   (F9 stop)", m_samples.size())
                                  : "F9 start  •  F11 dump CSV";
    m_readout->SetText(
        fmt::format("<b>API:</b> {}    <b>Bots:</b> {}\n"
                    "CPU {} ms   GPU {} ms   frame {:.2f} ms (~{:.0f} fps)\n{}",
                    m_apiLabel, sample.BotCount, Milliseconds(m_accCpu.Take(), "n/a"),
                    Milliseconds(m_accGpu.Take(), "n/a(web)"), total, 1000 / std::max(total, 0.01f), state));
}

void FrameTimeRecorder::WriteCsv() const {
    const std::filesystem::path file =
        Application::DataDir() / fmt::format("frametime_{}_{}bots_{}.csv", m_apiLabel, PerfBotSpawner::ActiveBotCount(),
                                             Clock::LocalNow().Format("yyyyMMdd_HHmmss"));
    // The flush comes before the test, so that a failure to write out buffered text is noticed
    // too.
    if (std::ofstream(file, std::ios::binary) << FormatFrameCsv(m_samples, m_apiLabel) << std::flush) {
        Log::Info("[FrameTimeRecorder] CSV written to: {}", file.string());
    } else {
        Log::Error("[FrameTimeRecorder] Could not write {}", file.string());
    }
}

} // namespace pimlet
