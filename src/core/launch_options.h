// What the command line, the config file and the environment asked of this run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "transport/nerivo_config.h"

namespace pimlet {

struct LaunchOptions {
    // The deployment's web addresses. An empty one is not offered.
    struct Links {
        std::string manifest;
        std::string download;
        std::string map;
        std::vector<std::string> social;
    };

    bool server = false;
    bool mobile = false;
    // Only loads the town, as a restart's new program must first show that it can.
    bool checkTown = false;
    // As given, without the program's name: a restart starts the program with them again.
    std::vector<std::string> commandLine;

    // Addresses are "[transport://]host[:port]", already checked. An empty connect means an offline game.
    std::string connect;
    std::vector<std::string> listen{"udp://0.0.0.0:7770"};
    int tickRate = 30;

    std::filesystem::path dataDir;
    std::filesystem::path consoleSocket = "/tmp/gameserver.sock";

    // Empty means that nobody can log in.
    std::string adminPassword;
    Links links;

    // The nerivo:// transport's settings, where the game's differ from the library's. Its limit of connections from one
    // address holds for every transport, and lets a party of twenty behind one router in.
    nerivo::NerivoConfig nerivo{.MaximumConnectionsPerAddress = 24, .Security = {.BanMinutes = 10}};

    static LaunchOptions& Current();
};

// The words that a restart starts the program with: those that it was started with, at another tick rate.
std::vector<std::string> RestartCommandLine(const std::vector<std::string>& commandLine, int tickRate);

} // namespace pimlet
