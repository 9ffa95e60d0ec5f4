// What each library is handed when the game starts, to register its components, shorthands and start-up steps:
//
//     void InstallMail(Setup& setup) {
//         setup.Components<MailButton, UIMail>();
//         setup.At(StartupPhase::BeforeScene, &MailOverlay::Create);
//     }
#pragma once

#include <functional>
#include <map>

#include "engine/content/object_builder.h"
#include "engine/scene/frame_loop.h"

namespace pimlet {

// Every ProcessWide is reset before the libraries are installed, and the phases run after.
enum class StartupPhase { Earliest, BeforeScene, AfterScene };

class Setup {
public:
    // Lets content name these types.
    template <class... Types>
    void Components() {
        (ObjectBuilder::RegisterComponent(typeid(Types), &MakeComponent<Types>), ...);
    }

    void Shorthand(std::string key, ObjectBuilder::Shorthand shorthand);
    void At(StartupPhase phase, std::function<void()> step);
    void EachFrame(FramePhase phase, std::function<void()> hook, int order = 0);

private:
    friend class Engine;

    void Run(StartupPhase phase);

    std::multimap<StartupPhase, std::function<void()>> m_steps;
};

} // namespace pimlet
