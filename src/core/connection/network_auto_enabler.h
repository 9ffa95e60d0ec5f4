// Shows or hides its object when the network starts, by the role that this process then has.
#pragma once

#include "engine/net/net_component.h"

namespace pimlet {

class NetworkAutoEnabler : public NetComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnStartNetwork() override;

    bool m_isServerOnlyEnabled = false;
    bool m_isClientOnlyEnabled = false;
    bool m_isServerClientEnabled = false;
};

} // namespace pimlet
