/*
 * Owns the server and client halves of mail and passes the housing hooks on to them. OnCreate
 * makes both halves, so it must run before any hook or accessor that uses them.
 */
#include "mail/mail_service.h"

#include "chat/admin/server_command_processor.h"
#include "engine/base/process_wide.h"
#include "housing/housing_manager.h"
#include "mail/server/mail_commands.h"

namespace pimlet {
namespace {

ProcessWide<Ref<MailService>> s_instance;

} // namespace

MailService* MailService::Instance() {
    return s_instance->Get();
}

HousingManager& MailService::Housing() const {
    return *Object().Get<HousingManager>();
}

void MailService::OnCreate() {
    // Checked first, because the client half already asks for Housing() in its constructor.
    if (!Object().Get<HousingManager>()) throw std::logic_error("A MailService needs a HousingManager beside it");
    *s_instance = this;
    m_server.emplace(*this);
    m_client.emplace(*this);
}

void MailService::OnStart() {
    ServerCommandProcessor* commands = ServerCommandProcessor::Instance();
    // Without a command processor only the two commands are missing.
    if (!commands) return;
    commands->RegisterCommand("mails", CmdMails);
    commands->RegisterCommand("mailclear", CmdMailClear);
}

void MailService::OnOwnerKeyRegistered(Connection& connection, uint64_t ownerKeyHash) {
    m_server->SendEverything(connection, ownerKeyHash);
}

} // namespace pimlet
