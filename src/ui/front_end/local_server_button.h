// Aims the client at a server on this machine. An offline game has no use for it, and hides it.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class LocalServerButton : public Component {
public:
    void OnClick_SetAsLocalServer();

private:
    void OnStart() override;
};

} // namespace pimlet
