// Shows what frames cost, and records it into a CSV file in the save folder.
#pragma once

#include <string>
#include <vector>

#include "chat/devtools/frame_samples.h"
#include "engine/scene/component.h"

namespace pimlet {

// One sample per frame serves two independent uses: averages for the readout, gathered whenever
// there is one, and a list that grows only during a recording.
class Label;

class FrameTimeRecorder : public Component {
public:
    void Describe(Fields& fields) override;

    bool IsRecording() const { return m_isRecording; }
    void StartRecording();
    void StopRecording();

private:
    struct Average {
        float sum = 0;
        int count = 0;

        void Add(std::optional<float> value);
        // Also starts afresh.
        std::optional<float> Take();
    };

    void OnStart() override;
    void OnUpdate() override;

    void Record(FrameSample sample);
    void UpdateReadout(const FrameSample& sample);
    void WriteCsv() const;

    float m_warmupSeconds = 3;
    // Zero or less records until StopRecording is called.
    float m_autoDurationSeconds = 60;
    std::string m_apiLabel = "unset";
    int m_maxSamples = 60000;
    std::string m_toggleKey = "F9", m_dumpKey = "F11";
    bool m_showHud = true;
    float m_hudRefreshInterval = 0.25f;

    bool m_isRecording = false;
    std::vector<FrameSample> m_samples;
    // Time zero of the samples, on the unscaled clock. Record subtracts it as a double and narrows
    // only the small difference to float.
    double m_warmupEndTime = 0;
    Ref<Label> m_readout;
    float m_hudTimer = 0;
    Average m_accTotal, m_accCpu, m_accGpu;
};

} // namespace pimlet
