// One run of the engine, from the start-up phases to the last destroyed object. Only one exists at a time.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/base/application.h"

namespace pimlet {

class Setup;

using Installer = std::function<void(Setup&)>;

class Engine {
public:
    // Installs the libraries in order, runs the start-up phases and loads the first scene, if one is named.
    Engine(Application::Settings settings, const std::vector<Installer>& installers, std::string_view firstScene);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void RunFrame();

private:
    static void Stop();
};

} // namespace pimlet
