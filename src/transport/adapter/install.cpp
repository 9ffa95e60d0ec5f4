/*
 * Holds one configuration, which the registered factory copies into each transport it makes; a
 * later change leaves existing transports as they are.
 */
#include "transport/adapter/install.h"

#include "engine/net/net_address.h"
#include "transport/adapter/nerivo.h"

namespace pimlet {
namespace {

nerivo::NerivoConfig s_config;

} // namespace

void InstallTransport(Setup&) {
    RegisterTransport("nerivo", [] { return std::make_unique<Nerivo>(s_config); });
}

void ConfigureTransport(nerivo::NerivoConfig config) {
    s_config = std::move(config);
}

} // namespace pimlet
