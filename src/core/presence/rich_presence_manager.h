// The registry of everything that can say what the local player is doing. The game publishes it nowhere.
#pragma once

#include "core/presence/rich_presence_situation.h"
#include "engine/scene/component.h"

namespace pimlet {

class RichPresenceManager : public Component {
public:
    static RichPresenceManager* Instance() { return s_instance.Get(); }

    // A source unregisters itself before it goes.
    static void Register(const IRichPresenceSource* source);
    static void Unregister(const IRichPresenceSource* source);
    static const std::vector<const IRichPresenceSource*>& Sources();

private:
    void OnCreate() override { s_instance = this; }

    static inline Ref<RichPresenceManager> s_instance;
};

} // namespace pimlet
