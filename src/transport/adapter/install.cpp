#include "transport/adapter/install.h"

#include "engine/net/net_address.h"
#include "transport/adapter/nerivo.h"

namespace pimlet {

void InstallTransport(Setup&) {
    RegisterTransport("nerivo", [] { return std::make_unique<Nerivo>(); });
}

} // namespace pimlet
