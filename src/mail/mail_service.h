// The mail half of the housing service. It sits beside the HousingManager, which starts, steps and stops it, and whose
// call numbers 0 to 9 it uses.
#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "housing/house_mail_hooks.h"
#include "mail/client/mail_client.h"
#include "mail/server/mail_server.h"

namespace pimlet {

class MailService : public Component, public IHouseMail {
public:
    // Null outside the main scene.
    static MailService* Instance();

    HousingManager& Housing() const;
    MailServer& Server() { return *m_server; }
    MailClient& Client() { return *m_client; }

    void StartMail() override { m_server->Start(); }
    void UpdateMail() override { m_server->Update(); }
    bool SaveMailNow() override { return m_server->SaveNow(); }
    void OnOwnerKeyRegistered(Connection& connection, uint64_t ownerKeyHash) override;
    void OnHouseChangedHands(uint64_t formerOwner, uint64_t newOwner) override {
        m_server->OnHouseChangedHands(formerOwner, newOwner);
    }
    void ForgetMailConnection(const Connection& connection) override { m_server->Forget(connection); }
    void ClearClientMail() override { m_client->Clear(); }

private:
    void OnCreate() override;
    void OnStart() override;

    // Made once the manager can be reached. Each declares the calls that it receives.
    std::optional<MailServer> m_server; // 3, 4, 5 and 9
    std::optional<MailClient> m_client; // 0, 1, 2, 6, 7 and 8
};

} // namespace pimlet
