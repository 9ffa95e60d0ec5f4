// The measurements. Each ends its output with one line of JSON, and is false when something broke. A figure that
// is merely slow does not count as broken.
#pragma once

#include <string>
#include <vector>

namespace pimlet {

struct CrowdSettings {
    // udp or nerivo. With both, the same crowd is measured over each in turns of `spans` short spans, and the figures
    // are put side by side.
    std::vector<std::string> transports{"udp"};
    int clients = 1000;
    int seconds = 30; // For each transport, over all its spans.
    int spans = 3;
    int vandals = 0;
    int leaderboardEntries = 2000;
};

bool RunCrowd(const CrowdSettings& settings);
bool RunEmptyServer(int seconds);
// Asks a server for bots, measures its frames among them, and sends them away again.
bool RunBots(int bots, int seconds);
// Ends busy servers with the signal, and checks what they have saved against what they had confirmed.
bool RunStops(int count, int signal);
bool RunFullDisk();

} // namespace pimlet
