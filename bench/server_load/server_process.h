// A dedicated server in a process of its own, on a free loopback port, seen from outside as its operator would.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pimlet {

class ServerProcess {
public:
    enum class Program { Shipped, WithTickLog };

    // The transport is udp or nerivo.
    ServerProcess(Program program, const std::filesystem::path& saves, const std::string& transport = "udp");
    ~ServerProcess();

    // Throws when the server does not come up.
    uint16_t WaitForPort();
    // Empty while the console is not open.
    std::string Ask(std::string_view command) const;
    // Sends the signal and waits for the end. True for a clean exit.
    bool Stop(int signal);

    // As on a full disk, no file can grow past a few bytes.
    void SetWritesFail(bool fail) const;

    double PeakMemoryMb() const;
    double ProcessorSeconds() const;
    std::vector<std::string> LogLinesWith(std::string_view text);

private:
    void ReadLog(int pipe);

    std::filesystem::path m_socket;
    pid_t m_id = 0;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
    std::thread m_logReader;
};

} // namespace pimlet
