#include "drive/session.h"

#include <stb_image_write.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "app/display.h"
#include "app/game.h"
#include "drive/line_channel.h"
#include "drive/protocol.h"
#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "engine/datagrams/datagram_pump.h"
#include "engine/render/graphics.h"

namespace pimlet::drive {
namespace {

// Of this thread alone, so that neither a busy machine nor a software rasteriser's workers count.
double CpuMilliseconds(const std::function<void()>& work) {
    timespec before, after;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    return static_cast<double>(after.tv_sec - before.tv_sec) * 1e3 +
           static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e6;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

Session::Session(Game& game, ManualTime& time, LineChannel* conductor)
    : m_game(game), m_time(time), m_conductor(conductor) {}

Session::~Session() = default;

void Session::Run(std::string_view line) {
    Arguments arguments(line);
    if (arguments.Empty()) return;
    const std::string name = arguments.Word();
    const auto command = Command::All().find(name);
    if (command == Command::All().end()) throw Failure("there is no command '{}'; see --help", name);
    command->second->handler(*this, arguments);
    if (!arguments.Empty()) throw Failure("too many arguments for: {} {}", name, command->second->usage);
}

void Session::PrintLine(std::string line) {
    line = ReplaceAll(line, "\n", " ");
    if (m_conductor) return m_conductor->Send(protocol::OUTPUT, line);
    fmt::print("{}\n", line);
    std::fflush(stdout);
}

void Session::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Follow(m_frameTime);
        if (!m_conductor) continue;
        m_conductor->Send(protocol::FRAME, fmt::to_string(m_frameTime));
        if (m_conductor->Receive() != protocol::RESUME) throw GameOver();
    }
}

void Session::Wait(double seconds) {
    Step(std::max(RoundToInt(seconds / m_frameTime), 1));
}

void Session::WaitUntil(std::string_view what, const std::function<bool()>& condition, double patience) {
    for (double waited = 0; !condition(); waited += m_frameTime) {
        if (waited >= patience) throw Failure("waited {} s in vain for {}", patience, what);
        Step();
    }
}

void Session::Follow(double seconds) {
    // As the game's own loop, a client's: a frame waits only for what is left of its time, and one that starts late
    // starts the beat anew, so that a loaded player is measured at its own pace and not at that pace plus a frame.
    if (m_realTime) {
        const double now = SteadySeconds();
        m_due = NextFrameDue(m_due, now, 1 / seconds, false);
        if (m_due > now) std::this_thread::sleep_for(std::chrono::duration<double>(m_due - now));
    }
    m_time.Advance(seconds);
    m_lastStepMilliseconds = CpuMilliseconds([this] { m_game.RunFrame(); });
    // A server sends from a thread of its own. The other processes of a scenario read in their next frame what this
    // one sent in its frame, so it is all out before the frame counts as done.
    DatagramPump::WaitUntilSent();
    if (!Application::IsQuitRequested()) return;
    // As the shipped game does, the last frames send what the client holds back.
    if (!std::exchange(m_leavingToQuit, true)) Game::StartLeaving();
    if (!Game::IsLeaving()) throw GameOver();
}

void Session::SaveScreenshot(const std::filesystem::path& file) {
    const IVec2 size = Window::Size();
    std::vector<uint8_t> pixels = Draw(DrawMode::Real).ReadPixels(size);
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 255;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (!stbi_write_png(file.c_str(), size.x, size.y, 4, pixels.data(), 0)) {
        throw Failure("cannot write {}", file.string());
    }
}

FrameCost Session::Measure() {
    RenderStats stats;
    const double drawMilliseconds = CpuMilliseconds([&] { stats = Draw(DrawMode::Rehearsal).Stats(); });
    return {stats.draws, stats.triangles, m_lastStepMilliseconds + drawMilliseconds};
}

Graphics& Session::Draw(DrawMode mode) {
    if (Application::IsHeadless()) throw Failure("a server draws nothing");
    if (!m_display) m_display = std::make_unique<Display>(WindowOptions{.title = "pimlet-drive", .offscreen = true});
    return m_display->Draw(mode);
}

} // namespace pimlet::drive
