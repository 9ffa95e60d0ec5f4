// The status command, and the frame statistics that it reports.
#pragma once

#include "chat/admin/command_call.h"

namespace pimlet {

class ServerControl;

class ServerStatus {
public:
    static constexpr double FRAME_STATS_WINDOW = 10;

    static std::string FormatMegabytes(int64_t bytes);
    static std::optional<int64_t> TryGetResidentMemory();

    void UpdateFrameStats();
    void CmdStatus(const ServerControl& control, const CommandCall& call) const;

private:
    std::optional<double> m_frameStatsWindowStart;
    int m_frameStatsCount = 0;
    float m_frameStatsMax = 0;

    // Of the last window that closed.
    double m_frameStatsFps = 0;
    float m_frameStatsWorstMs = 0;
};

} // namespace pimlet
